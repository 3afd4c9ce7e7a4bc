// Pages, colours, modes, the speaker and run-time error reporting.
#include "screen/screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "screen/host.h"

namespace vastaron {

std::string extendedKey(int scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

void Screen::setPage(int n, const Page& pixels) {
  if (n != 0 && n != 1) return;
  Page& page = pages_[static_cast<std::size_t>(n)];
  if (page == pixels) return;
  page = pixels;
  touch();
}

int scanCodeOf(const std::string& key) {
  return key.size() == 2 && key[0] == '\0' ? static_cast<unsigned char>(key[1]) : -1;
}

Screen::Screen() = default;
Screen::~Screen() = default;

void Screen::setHost(Host* host) { host_ = host; }

void Screen::setGraphicsMode() {
  graphicsMode_ = true;
  for (auto& p : pages_) p.fill(0);
  touch();
  active_ = visible_ = 0;
  row_ = column_ = 1;
  foreground_ = 15;
  background_ = 0;
  lastX_ = lastY_ = 0;
}

void Screen::setTextMode() {
  graphicsMode_ = false;
  if (host_) host_->textMode(*this);
}

static bool validPage(int n) { return n >= 0 && n < kPageCount; }

void Screen::setPages(int active, int visible) {
  if ((active != -1 && !validPage(active)) || (visible != -1 && !validPage(visible))) {
    raiseError(errcode::IllegalFunctionCall);
    return;
  }
  if (active != -1) active_ = active;
  if (visible != -1 && visible != visible_) {
    visible_ = visible;
    touch();  // what the host shows has changed
  }
}

void Screen::copyPage(int from, int to) {
  if (!validPage(from) || !validPage(to)) {
    raiseError(errcode::IllegalFunctionCall);
    return;
  }
  if (from == to || std::memcmp(pages_[from].data(), pages_[to].data(), pages_[to].size()) == 0) return;
  pages_[to] = pages_[from];
  touch();
}

void Screen::clearScreen() {
  static const Page blank{};
  Page& p = pages_[active_];
  if (std::memcmp(p.data(), blank.data(), p.size()) != 0) {
    std::memset(p.data(), 0, p.size());
    touch();
  }
  row_ = column_ = 1;
}

void Screen::setColor(int foreground, int background) {
  if (foreground >= 0) foreground_ = std::min(foreground, 255);
  if (background >= 0) background_ = std::min(background, 255);
}

void Screen::sound(float frequency, float ticks) {
  if (host_) host_->tone(frequency, ticks);
}

// The standard warning tone: 800 Hz for a quarter of a second.
void Screen::beep() { sound(800.0f, 4.55f); }

int Screen::rndInt(int n) {
  // The floor by hand: the draw is below 1, so the product lies strictly
  // between -|n| and |n|, inside int, and the library's floor call is spared.
  const double v = static_cast<double>(random_.next()) * n;
  const int whole = static_cast<int>(v);
  return v < whole ? whole - 1 : whole;
}

void Screen::raiseError(int code) {
  // An error met while the handler itself runs (closing files, say) is dropped:
  // the handler is already reporting the first one.
  if (!errorHandler_ || inErrorHandler_) return;
  struct Guard {
    bool& flag;
    explicit Guard(bool& f) : flag(f) { flag = true; }
    ~Guard() { flag = false; }
  } guard(inErrorHandler_);
  errorHandler_(code);
}

}  // namespace vastaron
