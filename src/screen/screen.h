// The game's screen services: two 640x350 pages of 16 colours with an 80x25
// text grid laid over them, a polled keyboard with function-key traps, the line
// editor, the speaker, the random stream and sequential text files.
//
// Everything here is device-independent and deterministic. A Host (see host.h)
// puts it on a real device: it delivers key presses, shows the visible page and
// plays tones. Game code talks only to this class.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "screen/files.h"
#include "screen/key_wait.h"
#include "screen/palette.h"
#include "screen/picture.h"
#include "screen/random.h"

namespace vastaron {

class Host;

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 350;
constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 14;
constexpr int kPageCount = 2;

// The screen's default aspect for circles in this mode: circles look round on a
// 4:3 monitor showing 640x350.
constexpr float kDefaultAspect = 187.0f / 256.0f;

using Page = std::array<std::uint8_t, kScreenWidth * kScreenHeight>;

enum class LineShape { Line, Box, FilledBox };

// Kinds of item the line editor can be asked for.
enum class InputKind { Number, String };

// The screen a line is typed on.
enum class InputScreen {
  // Text that follows on line after line: a refused line is answered with
  // "Redo from start" on a new line and the prompt again below it.
  Scrolling,
  // A screen laid out by rows that must never scroll: the typed line runs on
  // to the rows below as on any screen, but what would pass the last cell of
  // the last row is kept without being shown; a refused line is cleared and
  // asked again in place, with "Redo from start" on the row below (above, for
  // a prompt on the last row). The rows below the prompt (or the message row
  // above it) are put back as they were before each new try and once a line
  // is taken. After Enter the cursor goes to the next row, on the last row to
  // its column 1.
  Fixed,
};

// Extended keys arrive as character 0 followed by the scan code.
namespace scan {
constexpr int Home = 71, Up = 72, PageUp = 73, Left = 75, Right = 77, End = 79, Down = 80, PageDown = 81, Insert = 82,
              Delete = 83;
constexpr int F1 = 59, F10 = 68, F11 = 133, F12 = 134;
}  // namespace scan

// The two-character string inkey() returns for an extended key.
std::string extendedKey(int scanCode);
// The scan code of such a key; -1 for any other key.
int scanCodeOf(const std::string& key);

// Run-time error codes met by the screen and file services.
namespace errcode {
constexpr int IllegalFunctionCall = 5;
constexpr int Overflow = 6;
constexpr int TypeMismatch = 13;   // a saved value no play can produce
constexpr int BadFileNumber = 52;  // "Bad file name or number"
constexpr int FileNotFound = 53;
constexpr int BadFileMode = 54;
constexpr int FileAlreadyOpen = 55;
constexpr int DeviceIO = 57;
constexpr int BadRecordLength = 59;  // an item or a file too long to be the game's
constexpr int DiskFull = 61;
constexpr int InputPastEnd = 62;
constexpr int BadFileName = 64;
constexpr int PermissionDenied = 70;
constexpr int PathFileAccess = 75;  // a directory, device or pipe where a file should be
constexpr int PathNotFound = 76;
}  // namespace errcode

class Screen {
 public:
  Screen();
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // ---- host ------------------------------------------------------------
  void setHost(Host* host);  // not owned; null means no device at all
  Host* host() const { return host_; }

  // ---- screen and pages ------------------------------------------------
  void setGraphicsMode();  // pages 0/0, cursor 1,1, foreground 15, both pages cleared
  void setTextMode();      // leave for the text screen (the host is told)
  bool inGraphicsMode() const { return graphicsMode_; }
  // Either argument may be omitted (pass -1) to leave that page unchanged.
  void setPages(int active, int visible = -1);
  int activePage() const { return active_; }
  int visiblePageNumber() const { return visible_; }
  void copyPage(int from, int to);
  void clearScreen();  // active page to background 0, cursor to 1,1
  void setColor(int foreground, int background = -1);
  int foreground() const { return foreground_; }
  int background() const { return background_; }

  const Page& page(int n) const { return pages_[n]; }
  // Puts a whole page back as it was kept (page 0 or 1; any other does nothing).
  void setPage(int n, const Page& pixels);
  const Page& visiblePage() const { return pages_[visible_]; }
  // Counts every change of any page's pixels; a host compares it to skip
  // sending an unchanged page.
  std::uint64_t drawGeneration() const { return generation_; }

  // ---- text ------------------------------------------------------------
  void locate(int row, int column);
  void locateColumn(int column);
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  // Puts the cursor back exactly where cursorRow/cursorColumn found it, a wrap
  // still pending after column 80 (column 81) included.
  void restoreCursor(int row, int column);
  void printText(const std::string& s, bool endLine = true);
  void printNumber(float x, bool endLine = false);  // print form: number form + " "
  void endLine();                                   // same as printText("", true)
  // Paints one character cell (r, c counted from 1) with code page 437 code ch.
  void drawCharacter(int row, int column, std::uint8_t ch, int fg, int bg);

  // ---- graphics (reals rounded to the nearest pixel; colours 16-255 draw as 15)
  void pset(float x, float y, int colour);
  int point(float x, float y) const;  // colour of a pixel of the active page, -1 off-screen
  void line(float x1, float y1, float x2, float y2, int colour, LineShape shape = LineShape::Line);
  // A full circle when start/end are omitted (pass NaN via the overloads below).
  void circle(float x, float y, float radius, int colour);
  void circle(float x, float y, float radius, int colour, float start, float end);
  void circle(float x, float y, float radius, int colour, float start, float end, float aspect);
  void circleAspect(float x, float y, float radius, int colour, float aspect);  // full circle with aspect
  void paint(float x, float y, int fillColour);
  void paint(float x, float y, int fillColour, int borderColour);
  Picture getBlock(float x1, float y1, float x2, float y2) const;
  void putBlock(float x, float y, const Picture& picture, PutAction action);

  // ---- keyboard ----------------------------------------------------------
  // Never waits: "" when no key is waiting, one character for an ordinary key,
  // character 0 + scan code for an extended key. Runs pending function-key
  // handlers first.
  std::string inkey();
  // Called by hosts: one key press. A press of an armed function key marks its
  // handler pending instead of queueing the key.
  void pushKey(const std::string& key);
  void pushKeys(const std::vector<std::string>& keys);
  std::size_t keysWaiting() const { return queue_.size(); }
  // Consecutive polls that found the keyboard empty.
  int emptyPolls() const { return emptyPolls_; }

  // Function-key traps (n = 1 ... 10).
  void onKey(int n, std::function<void()> handler);
  void keyOn(int n);
  void keyOff(int n);
  bool keyArmed(int n) const;
  // True while the handler of function key n runs.
  bool keyRunning(int n) const;
  // Step boundary: runs any pending handler. inkey() and the line editor call it.
  void checkTraps();
  // True while a function key's handler runs: what it waits on belongs to the
  // person who pressed the key.
  bool functionKeyRunning() const;

  // What the game waits on, named by the key reader that polls (see
  // key_wait.h). A function key's handler waits on its own; when it returns,
  // the interrupted wait is named again.
  void setWait(WaitPlace place, std::string accepts = "", bool upperCased = false);
  const KeyWait& keyWait() const { return wait_; }

  // The line editor: prints prompt + "? ", reads a line with Backspace editing
  // until Enter (at most 255 characters), then parses comma-separated items of
  // the kinds asked for. On a mismatch prints "Redo from start" on a new line and
  // asks again. After Enter the cursor is on the next line. On a Fixed screen
  // see InputScreen. `place` names the prompt for the wait record.
  std::vector<Item> inputLine(const std::string& prompt, const std::vector<InputKind>& kinds,
                              InputScreen screen = InputScreen::Scrolling, WaitPlace place = WaitPlace::Line);
  float inputNumber(const std::string& prompt, InputScreen screen = InputScreen::Scrolling,
                    WaitPlace place = WaitPlace::Line);
  std::string inputString(const std::string& prompt, InputScreen screen = InputScreen::Scrolling,
                          WaitPlace place = WaitPlace::Line);

  // ---- sound -------------------------------------------------------------
  // A square tone in hertz for ticks of 1/18.2 second; returns at once, a
  // following tone waits for this one.
  void sound(float frequency, float ticks);
  void beep();

  // ---- chance --------------------------------------------------------------
  void randomize(std::uint64_t seed) { random_.seed(seed); }
  float rnd() { return random_.next(); }
  // INT(rnd * n) for a whole n >= 1: one draw, never reaching n.
  int rndInt(int n);
  Random& random() { return random_; }

  // ---- files ---------------------------------------------------------------
  // Relative file names resolve in this directory (the game directory).
  void setDirectory(const std::string& dir) { files_.setDirectory(dir); }
  const std::string& directory() const { return files_.directory(); }
  bool openInput(const std::string& name) { return reportIf(files_.openInput(name)); }
  bool openOutput(const std::string& name) { return reportIf(files_.openOutput(name)); }
  bool openOutputSafely(const std::string& name) { return reportIf(files_.openOutputSafely(name)); }
  void closeAll() { reportIf(files_.closeAll()); }
  bool writeItems(const std::vector<Item>& items) { return reportIf(files_.writeItems(items)); }
  bool readNumber(float& value) { return reportIf(files_.readNumber(value)); }
  bool readString(std::string& value) { return reportIf(files_.readString(value)); }
  SequentialFiles& files() { return files_; }

  // ---- run-time errors ----------------------------------------------------
  // One handler for the run; a failing operation reports its code here and
  // returns without changing its target.
  void setErrorHandler(std::function<void(int)> handler) { errorHandler_ = std::move(handler); }
  void raiseError(int code);

 private:
  bool reportIf(int code) {
    if (code == 0) return true;
    raiseError(code);
    return false;
  }
  void touch() { ++generation_; }
  void putPixel(int x, int y, int colour);  // bounds-checked, active page
  void scrollUp();
  void newLine();
  void printCharacter(std::uint8_t ch);
  std::string readTypedLine(bool noScroll, int& lastRow);
  void drawEllipse(float x, float y, float rx, float ry, int colour, bool arc, float start, float end);
  void pollHost();

  Host* host_ = nullptr;
  std::array<Page, kPageCount> pages_{};
  int active_ = 0, visible_ = 0;
  bool graphicsMode_ = false;
  int foreground_ = 7, background_ = 0;
  int row_ = 1, column_ = 1;
  float lastX_ = 0, lastY_ = 0;  // graphics cursor
  std::uint64_t generation_ = 0;

  std::deque<std::string> queue_;  // keys are taken from the front, one at a time
  int emptyPolls_ = 0;
  struct Trap {
    std::function<void()> handler;
    bool armed = false;
    bool pending = false;
    bool running = false;
  };
  std::array<Trap, 11> traps_{};
  KeyWait wait_;

  Random random_;
  SequentialFiles files_;
  std::function<void(int)> errorHandler_;
  bool inErrorHandler_ = false;
};

}  // namespace vastaron
