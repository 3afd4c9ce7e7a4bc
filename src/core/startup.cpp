// Start-up: a fresh state, the handlers, the picture sheet and the title screen.
#include "core/startup.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "core/function_keys.h"
#include "core/new_game.h"
#include "core/turn_loop.h"
#include "map/ship_picture.h"
#include "persist/error_handler.h"

namespace vastaron {
namespace {

constexpr const char* kPictureFile = "VASTARON.DAT";
constexpr int kSheetWidth = 13;
constexpr int kSheetRows = 41;
constexpr int kMirroredRows = 28;  // ship icons and StarPort; the planet has one version
constexpr int kMirrorAxis = 30;    // sheet column c lands at x = 30 - c

// The row buffer holds reals as read; a colour is drawn rounded to the nearest
// whole number (halves to even, as the conversion of a real to a colour does).
// A value too large for any colour is reported as an overflow and not drawn.
void drawSheetPixel(Game& g, int x, int y, float colour) {
  const float rounded = std::nearbyint(colour);
  if (!(std::fabs(rounded) <= 32767.0f)) {
    g.screen.raiseError(errcode::Overflow);
    return;
  }
  g.screen.pset(static_cast<float>(x), static_cast<float>(y), static_cast<int>(rounded));
}

// Each row is one read of 13 numbers: it stops at its first failing item, and
// the buffer keeps what earlier rows left in it (all 0 before the first row).
void drawSheetFromFile(Game& g) {
  std::array<float, kSheetWidth + 1> row{};
  for (int r = 1; r <= kSheetRows; ++r) {
    for (int c = 1; c <= kSheetWidth; ++c)
      if (!g.screen.readNumber(row[c])) break;
    for (int c = 1; c <= kSheetWidth; ++c) drawSheetPixel(g, c, r, row[c]);
  }
}

// Player 1's ship icons and StarPort: the sheet mirrored left to right, with
// the player's green shades turned light red.
void drawPlayerOneMirror(Game& g) {
  for (int r = 1; r <= kMirroredRows; ++r)
    for (int c = 1; c <= kSheetWidth; ++c) {
      int colour = g.screen.point(static_cast<float>(c), static_cast<float>(r));
      if (colour == 2 || colour == 10) colour = 12;
      g.screen.pset(static_cast<float>(kMirrorAxis - c), static_cast<float>(r), colour);
    }
}

void capturePictures(Game& g) {
  Screen& s = g.screen;
  Pictures& p = g.pictures;
  // Player 2's icons: 4 pods at the top of the sheet down to no pods.
  for (int k = 4; k >= 0; --k) {
    const float top = static_cast<float>(13 - 3 * k);
    p.shipIcon[2][k] = s.getBlock(1, top, 13, top + 2);
  }
  p.portPicture[2] = s.getBlock(1, 16, 13, 28);
  p.worldPicture = s.getBlock(1, 29, 13, 41);
  for (int k = 4; k >= 0; --k) {
    const float top = static_cast<float>(13 - 3 * k);
    p.shipIcon[1][k] = s.getBlock(17, top, 29, top + 2);
  }
  p.portPicture[1] = s.getBlock(17, 16, 29, 28);
}

void showTitleScreen(Game& g) {
  Screen& s = g.screen;
  drawStarfield(g);
  s.locate(5, 30);
  s.printText("Vastaron v1.00");
  s.locate(7, 32);
  s.printText("Two Fleets");
  s.locate(23, 27);
  s.printText("Press any key to continue...");
  drawShipPicture(s, 3, "C", "C", "L", "M", "-", 0);
}

}  // namespace

void runProgram(Game& g) {
  startUp(g);
  startNewGame(g);
  startOfPlay(g);
}

void startUp(Game& g) {
  Screen& s = g.screen;
  s.setColor(7, 0);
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
  s.locate(12, 26);
  s.printText("Loading images.. Please wait..");
  loadPictures(g);
  s.clearScreen();
  showTitleScreen(g);
  waitKey(g);
  s.clearScreen();
  g.state.placePlanet = 1;
}

// An absolute name, so the screen opens exactly the file that was looked at.
std::string pictureFilePath(const Game& g) {
  namespace fs = std::filesystem;
  const auto inDirectory = [](const std::string& dir) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(dir) / kPictureFile, ec);
    return ec ? fs::path(dir) / kPictureFile : p.lexically_normal();
  };
  const fs::path inGameDirectory = inDirectory(g.paths.gameDirectory);
  std::error_code ec;
  if (fs::is_regular_file(inGameDirectory, ec) || g.paths.dataDirectory.empty())
    return inGameDirectory.string();
  return inDirectory(g.paths.dataDirectory).string();
}

void loadPictures(Game& g) {
  g.screen.openInput(pictureFilePath(g));
  drawSheetFromFile(g);
  g.screen.closeAll();
  drawPlayerOneMirror(g);
  capturePictures(g);
}

void waitKey(Game& g) {
  for (int i = 0; i < 15; ++i) g.screen.inkey();
  while (g.screen.inkey().empty()) {
  }
}

void drawStarfield(Game& g) {
  static constexpr std::array<int, 3> kStarColours{7, 8, 15};
  for (int i = 0; i < 300; ++i) {
    const int colour = kStarColours[static_cast<std::size_t>(g.screen.rndInt(3))];
    const int x = g.screen.rndInt(640);
    const int y = g.screen.rndInt(350);
    g.screen.pset(static_cast<float>(x), static_cast<float>(y), colour);
  }
}

void scatterWorldPictures(Game& g) {
  for (int i = 0; i < 70; ++i) {
    const int x = g.screen.rndInt(625);
    const int y = g.screen.rndInt(335);
    g.screen.putBlock(static_cast<float>(x), static_cast<float>(y), g.pictures.worldPicture,
                      PutAction::Pset);
  }
}

}  // namespace vastaron
