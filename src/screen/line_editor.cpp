// The line editor: a prompt, a typed line with Backspace, comma-separated items.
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

std::vector<Item> Screen::inputLine(const std::string& prompt, const std::vector<InputKind>& kinds,
                                    WaitPlace place) {
  for (;;) {
    setWait(place);
    wait_.line = true;
    printText(prompt + "? ", false);
    std::string line;
    for (;;) {
      const std::string key = inkey();
      if (key.size() != 1) continue;  // nothing waiting, or an extended key
      const char c = key[0];
      if (c == kEnter) break;
      if (c == kBackspace) {
        if (line.empty()) continue;
        line.pop_back();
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
      printCharacter(static_cast<std::uint8_t>(c));
    }
    newLine();
    if (auto items = parseItems(line, kinds)) return std::move(*items);
    printText("Redo from start", true);
  }
}

float Screen::inputNumber(const std::string& prompt, WaitPlace place) {
  return std::get<float>(inputLine(prompt, {InputKind::Number}, place).front());
}

std::string Screen::inputString(const std::string& prompt, WaitPlace place) {
  return std::get<std::string>(inputLine(prompt, {InputKind::String}, place).front());
}

}  // namespace vastaron
