// F1: the options box drawn over a copy of the play screen on page 1.
// F10: the galaxy overview on a cleared page 1.
// Both leave page 0, the play screen, untouched and return to it.
#include "flow/function_keys.h"

#include <optional>
#include <string>
#include <vector>

#include "play/key_readers.h"
#include "play/overview.h"
#include "screen/program_end.h"
#include "screen/strings.h"

namespace vastaron {

namespace {

constexpr int kBoxColour = Colour::Yellow;
constexpr int kPlayColour = Colour::White;

// The double-ruled frame of code page 437 around a box's lines.
constexpr int kTopLeft = 201, kTopRight = 187, kBottomLeft = 200, kBottomRight = 188;
constexpr int kSide = 186, kRule = 205;

// A box: its top-left text cell and the lines inside its frame.
struct FramedBox {
  int row, column;
  std::vector<std::string> inside;
};

const FramedBox kOptionsBox{9, 32, {" 1-CANCEL       ", " 5-AUTO OPTIONS ", " 9-RESTART      ", " 0-QUIT         "}};
const FramedBox kConfirmationBox{10, 25, {" AUTO GAME OPTIONS ACTIVATED. "}};

std::string framedLine(int left, const std::string& inside, int right) {
  return characterOf(left) + inside + characterOf(right);
}

// Prints the box's frame and lines from its row downwards, each at its column;
// the frame is as wide as the first line.
void printFramedBox(Screen& s, const FramedBox& box) {
  const std::string rule = copies(static_cast<int>(box.inside.front().size()), characterOf(kRule));
  std::vector<std::string> lines{framedLine(kTopLeft, rule, kTopRight)};
  for (const std::string& line : box.inside) lines.push_back(framedLine(kSide, line, kSide));
  lines.push_back(framedLine(kBottomLeft, rule, kBottomRight));
  s.locate(box.row, box.column);
  for (const std::string& line : lines) {
    s.locateColumn(box.column);
    s.printText(line);
  }
}

// "5": the save/restore menu opens at the end of this round. Asking again
// before then changes nothing.
void requestSaveMenu(Game& g) {
  Screen& s = g.screen;
  g.state.optionsPending = true;
  s.copyPage(0, 1);  // wipes the options box from the visible page
  // The confirmation belongs on page 1, never over the play screen, and in
  // the box's yellow.
  s.setPages(1, 1);
  s.setColor(kBoxColour);
  printFramedBox(s, kConfirmationBox);
  waitKey(g, WaitPlace::AutoOptions);
}

[[noreturn]] void restartProgram(Game& g) {
  Screen& s = g.screen;
  s.setPages(0, 0);
  s.clearScreen();
  // main starts over with a fresh game; nothing of this one is kept.
  g.state.reset();
  throw RestartProgram{};
}

// The text cursor of the interrupted screen, put back when a handler returns:
// a line being typed or a menu printing line after line goes on where it was,
// not after the handler's own lines.
struct SavedCursor {
  Screen& s;
  int row = s.cursorRow(), column = s.cursorColumn();
  void restore() const { s.restoreCursor(row, column); }
};

// What the interrupted screen shows. Play goes on in white on page 0. A key
// opened inside the other one (F10 inside the options box, F1 over the
// overview) gives back the other's page 1, visible, and its colour, because
// the other one still waits for its key: what the player sees is what waits.
struct InterruptedScreen {
  Screen& s;
  bool insideOther;
  std::optional<Page> page1;
  int active = s.activePage(), visible = s.visiblePageNumber(), colour = s.foreground();
  InterruptedScreen(Screen& screen, int otherKey) : s(screen), insideOther(screen.keyRunning(otherKey)) {
    if (insideOther) page1 = s.page(1);
  }
  void restore() const {
    if (!insideOther) {
      s.setColor(kPlayColour);
      s.setPages(0, 0);
      return;
    }
    s.setPage(1, *page1);
    s.setColor(colour);
    s.setPages(active, visible);
  }
};

}  // namespace

void registerFunctionKeys(Game& g) {
  g.screen.onKey(1, [&g] { showOptionsMenu(g); });
  g.screen.onKey(10, [&g] { showOverviewPage(g); });
}

void showOptionsMenu(Game& g) {
  Screen& s = g.screen;
  const SavedCursor cursor{s};
  const InterruptedScreen interrupted{s, 10};
  s.copyPage(0, 1);
  s.setPages(1, 1);
  s.setColor(kBoxColour);
  printFramedBox(s, kOptionsBox);
  const std::string key = readKeyFrom(g, WaitPlace::OptionsBox);
  if (key == optionsKeys::AutoOptions) requestSaveMenu(g);
  if (key == optionsKeys::Restart) restartProgram(g);
  // Quitting asks nothing and does not return to the text screen.
  if (key == optionsKeys::Quit) throw ProgramEnd{ProgramEnd::Reason::Quit};
  interrupted.restore();
  cursor.restore();
}

void showOverviewPage(Game& g) {
  Screen& s = g.screen;
  const SavedCursor cursor{s};
  const InterruptedScreen interrupted{s, 1};
  s.setPages(1, 1);
  s.clearScreen();
  showGalaxyOverview(g);
  // Play always goes on in white after either function key.
  interrupted.restore();
  cursor.restore();
}

}  // namespace vastaron
