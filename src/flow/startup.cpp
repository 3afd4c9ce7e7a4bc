// Start-up: a fresh state, the handlers, the picture sheet and the title screen.
#include "flow/startup.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

#include "flow/function_keys.h"
#include "flow/turn_loop.h"
#include "play/drawing.h"
#include "play/error_handler.h"
#include "play/key_readers.h"
#include "play/layout.h"
#include "play/save_menu.h"
#include "rules/new_game.h"
#include "rules/ship_rules.h"
#include "screen/strings.h"

namespace vastaron {
namespace {

constexpr const char* kPictureFile = "VASTARON.DAT";
constexpr int kSheetWidth = 13;
constexpr int kSheetRows = 41;
constexpr int kMirroredRows = 28;  // ship icons and StarPort; the world has one version
constexpr int kMirrorAxis = 30;    // sheet column c lands at x = 30 - c

// The colours as read, one entry per sheet pixel; kNoPixel where a value was
// too large to be a colour and nothing was drawn.
// No whole number within a colour's range (|n| <= 32767) can take this value.
constexpr int kNoPixel = std::numeric_limits<int>::min();
using SheetColours = std::array<std::array<int, kSheetWidth + 1>, kSheetRows + 1>;

// The picture load reports its first failure only, whatever follows it: a
// missing, empty or short file is one report, not one per row.
struct SheetLoad {
  Game& g;
  bool reported = false;
  void fail(int code) {
    if (reported) return;
    reported = true;
    g.screen.raiseError(code);
  }
};

// A real from the file drawn as a colour: rounded to the nearest whole number
// (halves to even, as the conversion of a real to a colour does). A value too
// large for any colour is an overflow and is not drawn.
int colourOf(SheetLoad& load, float value) {
  const float rounded = std::nearbyint(value);
  if (!(std::fabs(rounded) <= 32767.0f)) {
    load.fail(errcode::Overflow);
    return kNoPixel;
  }
  return static_cast<int>(rounded);
}

void psetColour(Screen& s, int x, int y, int colour) {
  if (colour != kNoPixel) s.pset(static_cast<float>(x), static_cast<float>(y), colour);
}

// Each row is one read of 13 numbers: it stops at its first failing item, and
// the buffer keeps what earlier rows left in it (all 0 before the first row).
// Once a read has failed nothing more is read, and every later row draws what
// the buffer holds, as when each of its reads failed. Each row is drawn on the
// active page as soon as it is read.
SheetColours readSheet(SheetLoad& load, bool opened) {
  SequentialFiles& files = load.g.screen.files();
  SheetColours sheet{};
  std::array<float, kSheetWidth + 1> row{};
  bool reading = opened;
  for (int r = 1; r <= kSheetRows; ++r) {
    for (int c = 1; c <= kSheetWidth && reading; ++c)
      if (const int code = files.readNumber(row[c])) {
        load.fail(code);
        reading = false;
      }
    for (int c = 1; c <= kSheetWidth; ++c) {
      sheet[r][c] = colourOf(load, row[c]);
      psetColour(load.g.screen, c, r, sheet[r][c]);
    }
  }
  return sheet;
}

// Player 1's ship icons and StarPort: the sheet mirrored left to right (sheet
// column c at x = 30 - c), with the player's green shades turned light red.
void drawPlayerOneMirror(Screen& s) {
  for (int r = 1; r <= kMirroredRows; ++r)
    for (int c = 1; c <= kSheetWidth; ++c) {
      int colour = s.point(static_cast<float>(c), static_cast<float>(r));
      if (colour == Colour::Green || colour == Colour::LightGreen) colour = Colour::LightRed;
      s.pset(static_cast<float>(kMirrorAxis - c), static_cast<float>(r), colour);
    }
}

// Where the pictures lie on the sheet, by sheet row: the ship icons three rows
// each, 4 pods at the top down to none at row 13, then the StarPort and the
// world, 13 x 13 each. Player 2's are drawn at columns 1 to 13, player 1's
// mirror at columns 17 to 29 (the world has no mirror).
constexpr int kIconRows = 3;
constexpr int kNoPodIconTop = 13;
constexpr int kPortTop = 16, kWorldTop = 29;
constexpr int kPictureRows = 13;
constexpr int kDrawnLeft = 1, kMirrorLeft = kMirrorAxis - kSheetWidth;

float iconTop(int pods) { return static_cast<float>(kNoPodIconTop - kIconRows * pods); }

Picture capture(Screen& s, int left, float top, int rows) {
  return s.getBlock(static_cast<float>(left), top, static_cast<float>(left + kSheetWidth - 1), top + (rows - 1));
}

void capturePictures(Screen& s, Pictures& p) {
  for (int k = 4; k >= 0; --k) p.shipIcon[2][k] = capture(s, kDrawnLeft, iconTop(k), kIconRows);
  p.portPicture[2] = capture(s, kDrawnLeft, kPortTop, kPictureRows);
  p.worldPicture = capture(s, kDrawnLeft, kWorldTop, kPictureRows);
  for (int k = 4; k >= 0; --k) p.shipIcon[1][k] = capture(s, kMirrorLeft, iconTop(k), kIconRows);
  p.portPicture[1] = capture(s, kMirrorLeft, kPortTop, kPictureRows);
}

// The sheet and its mirror are drawn again on the other page, where nothing
// else is, and the pictures captured there: error reports printed over the
// shown sheet while it loaded must not end up in the pictures. That page is
// put back as it was.
void buildPictures(Game& g, const SheetColours& sheet) {
  Screen& s = g.screen;
  const int shown = s.activePage();
  const int work = 1 - shown;
  const Page kept = s.page(work);
  s.setPages(work);
  for (int y = 1; y <= kSheetRows; ++y)
    for (int x = 1; x < kMirrorAxis; ++x) s.pset(static_cast<float>(x), static_cast<float>(y), Colour::Black);
  for (int r = 1; r <= kSheetRows; ++r)
    for (int c = 1; c <= kSheetWidth; ++c) psetColour(s, c, r, sheet[r][c]);
  drawPlayerOneMirror(s);
  capturePictures(s, g.pictures);
  s.setPage(work, kept);
  s.setPages(shown);
}

// The mirror shown beside the loading message, from the clean pictures.
void showPlayerOneMirror(Game& g) {
  const Pictures& p = g.pictures;
  for (int k = 4; k >= 0; --k) g.screen.putBlock(kMirrorLeft, iconTop(k), p.shipIcon[1][k], PutAction::Pset);
  g.screen.putBlock(kMirrorLeft, kPortTop, p.portPicture[1], PutAction::Pset);
}

// The title over the starfield, each line at its row and column.
struct TitleLine {
  int row, column;
  const char* text;
};
constexpr TitleLine kTitleLines[] = {
    {5, 30, "Vastaron v1.00"},
    {7, 32, "Two Fleets"},
    {layout::kPromptRow, 27, "Press any key to continue..."},
};

void showTitleScreen(Game& g) {
  Screen& s = g.screen;
  drawStarfield(g);
  for (const TitleLine& line : kTitleLines) {
    s.locate(line.row, line.column);
    s.printText(line.text);
  }
  // A human-flown trader with two cargo pods, a laser and a missile pod.
  drawShipPicture(s, 3, kCargoPod, kCargoPod, kLaserPod, kMissilePod, kNoRetros, 0);
}

}  // namespace

void runProgram(Game& g) {
  startUp(g);
  startNewGame(g);
  startOfPlay(g);
}

void startUp(Game& g) {
  Screen& s = g.screen;
  s.setColor(Colour::LightGrey, Colour::Black);
  s.clearScreen();
  g.state.reset();
  s.randomize(g.seed);
  s.setGraphicsMode();
  s.setPages(0, 0);
  g.state.maxShips = kMaxShips;
  // Registered but disarmed: after a restart F1 and F10 open nothing until play
  // begins, just as at the first start.
  registerFunctionKeys(g);
  s.keyOff(1);
  s.keyOff(10);
  installErrorHandler(g);
  removeSaveLeftovers(g);
  s.locate(12, 26);
  s.printText("Loading images.. Please wait..");
  loadPictures(g);
  s.clearScreen();
  showTitleScreen(g);
  waitKey(g, WaitPlace::Title);
  s.clearScreen();
  g.state.placePlanet = 1;
}

// The game directory's file when it is there, else the installed one. When
// neither exists the game directory's name is given, so the open reports the
// file as not found rather than the data directory's path.
// An absolute name, so the screen opens exactly the file that was looked at.
std::string pictureFilePath(const Game& g) {
  namespace fs = std::filesystem;
  const auto inDirectory = [](const std::string& dir) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(dir) / kPictureFile, ec);
    return ec ? fs::path(dir) / kPictureFile : p.lexically_normal();
  };
  const auto exists = [](const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
  };
  const fs::path inGameDirectory = inDirectory(g.paths.gameDirectory);
  if (!exists(inGameDirectory) && !g.paths.dataDirectory.empty()) {
    const fs::path installed = inDirectory(g.paths.dataDirectory);
    if (exists(installed)) return installed.string();
  }
  return inGameDirectory.string();
}

void loadPictures(Game& g) {
  SheetLoad load{g};
  const int opened = g.screen.files().openInput(pictureFilePath(g));
  if (opened != 0) load.fail(opened);
  const SheetColours sheet = readSheet(load, opened == 0);
  g.screen.files().closeAll();
  buildPictures(g, sheet);
  showPlayerOneMirror(g);
}

}  // namespace vastaron
