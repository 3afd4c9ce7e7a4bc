// The line editor: a prompt, a typed line with Backspace, comma-separated items.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>

#include "screen/screen.h"
#include "screen/strings.h"

namespace vastaron {

namespace {

constexpr std::size_t kMaxLine = 255;
constexpr char kEnter = 13, kBackspace = 8;

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Commas inside double quotes do not split.
std::vector<std::string> splitItems(const std::string& line) {
  std::vector<std::string> items(1);
  bool inQuotes = false;
  for (char c : line) {
    if (c == '"') inQuotes = !inQuotes;
    if (c == ',' && !inQuotes)
      items.emplace_back();
    else
      items.back() += c;
  }
  return items;
}

std::optional<float> numberItem(const std::string& raw) {
  const std::string t = trimmed(raw);
  if (t.empty()) return 0.0f;
  if (numericPrefixLength(t) != t.size()) return std::nullopt;
  const double v = numericValue(t);
  if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) return std::nullopt;
  return static_cast<float>(v);
}

// A quoted item runs to its closing quote with nothing but blanks after it; an
// unquoted one may not hold a quote at all. So no string handed back ever
// contains a double quote, which the save files rely on.
std::optional<std::string> stringItem(const std::string& raw) {
  const std::string t = trimmed(raw);
  if (t.empty() || t[0] != '"') {
    if (t.find('"') != std::string::npos) return std::nullopt;
    return t;
  }
  const auto close = t.find('"', 1);
  if (close == std::string::npos) return t.substr(1);  // an open quote runs to the end of the line
  if (close != t.size() - 1) return std::nullopt;
  // Leading blanks inside the quotes stay; only the ones outside were trimmed.
  const auto start = raw.find('"');
  return raw.substr(start + 1, raw.find('"', start + 1) - start - 1);
}

std::optional<std::vector<Item>> parseItems(const std::string& line, const std::vector<InputKind>& kinds) {
  const auto raws = splitItems(line);
  if (raws.size() != kinds.size()) return std::nullopt;
  std::vector<Item> items;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (kinds[i] == InputKind::Number) {
      const auto v = numberItem(raws[i]);
      if (!v) return std::nullopt;
      items.emplace_back(*v);
    } else {
      auto s = stringItem(raws[i]);
      if (!s) return std::nullopt;
      items.emplace_back(std::move(*s));
    }
  }
  return items;
}

}  // namespace

// Echoes the keys typed until Enter. With `noScroll` the line runs on to the
// rows below as everywhere, but a character that would scroll the screen (past
// the last cell of the last row) is kept without being echoed; Backspace
// takes such characters back without moving the cursor. `lastRow` becomes
// the lowest row the echo reached.
std::string Screen::readTypedLine(bool noScroll, int& lastRow) {
  std::string line;
  lastRow = row_;
  std::size_t echoed = 0;  // the line's first characters, the ones on the screen
  for (;;) {
    const std::string key = inkey();
    if (key.size() != 1) continue;  // nothing waiting, or an extended key
    const char c = key[0];
    if (c == kEnter) return line;
    if (c == kBackspace) {
      if (line.empty()) continue;
      line.pop_back();
      if (line.size() >= echoed) continue;
      echoed = line.size();
      // Step back over the last echoed character, onto the row above when
      // it wrapped, and blank it.
      if (column_ > 1) {
        --column_;
      } else if (row_ > 1) {
        --row_;
        column_ = kTextColumns;
      }
      drawCharacter(row_, column_, ' ', foreground_, 0);
      continue;
    }
    if (c < 32 || c > 126 || line.size() >= kMaxLine) continue;
    line += c;
    if (noScroll && echoed + 1 < line.size()) continue;
    if (noScroll && column_ > kTextColumns && row_ >= kTextRows) continue;
    printCharacter(static_cast<std::uint8_t>(c));
    echoed = line.size();
    lastRow = std::max(lastRow, row_);
  }
}

std::vector<Item> Screen::inputLine(const std::string& prompt, const std::vector<InputKind>& kinds, InputScreen screen,
                                    WaitPlace place) {
  setWait(place);
  wait_.line = true;
  if (screen == InputScreen::Scrolling) {
    for (;;) {
      printText(prompt + "? ", false);
      int lastRow = 0;
      const std::string line = readTypedLine(false, lastRow);
      newLine();
      if (auto items = parseItems(line, kinds)) return std::move(*items);
      printText("Redo from start", true);
    }
  }

  // The rows the line may run on to and the message row are kept as they
  // are now and put back before each new try and once a line is taken.
  const int row = row_, column = std::min(column_, kTextColumns);
  const int messageRow = row < kTextRows ? row + 1 : row - 1;
  const int firstKept = row < kTextRows ? row + 1 : messageRow, lastKept = row < kTextRows ? kTextRows : messageRow;
  const float keptTop = static_cast<float>((firstKept - 1) * kCellHeight);
  const Picture kept = getBlock(0, keptTop, kScreenWidth - 1, static_cast<float>(lastKept * kCellHeight - 1));
  const auto putBack = [&] {
    const float x = lastX_, y = lastY_;  // text leaves the graphics cursor alone
    putBlock(0, keptTop, kept, PutAction::Pset);
    lastX_ = x;
    lastY_ = y;
  };
  bool changed = false;  // something was drawn on the kept rows
  for (;;) {
    locate(row, column);
    printText(prompt + "? ", false);
    int lastRow = row;
    const std::string line = readTypedLine(true, lastRow);
    changed = changed || lastRow != row;
    if (auto items = parseItems(line, kinds)) {
      if (changed) putBack();
      locate(row < kTextRows ? row + 1 : row, 1);
      return std::move(*items);
    }
    if (changed) putBack();
    changed = true;
    for (int c = 1; c <= kTextColumns; ++c) drawCharacter(messageRow, c, ' ', foreground_, 0);
    locate(messageRow, 1);
    printText("Redo from start", false);
    for (int c = column; c <= kTextColumns; ++c) drawCharacter(row, c, ' ', foreground_, 0);
  }
}

float Screen::inputNumber(const std::string& prompt, InputScreen screen, WaitPlace place) {
  return std::get<float>(inputLine(prompt, {InputKind::Number}, screen, place).front());
}

std::string Screen::inputString(const std::string& prompt, InputScreen screen, WaitPlace place) {
  return std::get<std::string>(inputLine(prompt, {InputKind::String}, screen, place).front());
}

}  // namespace vastaron
