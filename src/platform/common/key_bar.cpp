// The key bar's keys.
#include "platform/common/key_bar.h"

namespace vastaron {
namespace {

// Turns the wait the game is in into a list of keys, and that list into JSON. keyBarFor reads the
// wait's table entry and the keys taken now, and numbers each key with keyBarCode. keyBarJson then
// writes the finished bar, passing its words and labels through the helpers here.
const char* takesWord(Takes takes) {
  switch (takes) {
    case Takes::Nothing: return "nothing";
    case Takes::Listed: return "listed";
    case Takes::ListedOrOther: return "listed-or-other";
    case Takes::AnyKey: return "any";
    case Takes::Line: return "line";
  }
  return "nothing";
}

// A JSON string: quotes, backslashes and control characters escaped.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      static const char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      // Bytes from 0x80 up pass unchanged, so UTF-8 text stays whole.
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

int keyBarCode(std::string_view key) {
  if (key.size() == 1) return static_cast<unsigned char>(key[0]);
  // An extended key is a zero byte and its scan code: scan code 72 gives 328, clear of the single
  // characters' 0 to 255.
  if (key.size() == 2 && key[0] == '\0') return 256 + static_cast<unsigned char>(key[1]);
  return 0;
}

KeyBar keyBarFor(const GameState& s, const KeyWait& wait, bool answersHere) {
  KeyBar bar;
  bar.place = wait.place;
  // The place is still told, but with no keys, which also makes layoutKeyBar return no buttons.
  if (!answersHere) return bar;
  bar.takes = waitEntry(wait.place).takes;
  bar.cursor = wait.place == WaitPlace::MapCell;
  for (const WaitKey& k : keysTakenNow(s, wait))
    bar.keys.push_back({std::string(k.label), std::string(k.script), keyBarCode(k.key)});
  return bar;
}

std::string keyBarJson(const KeyBar& bar) {
  std::string json = "{\"wait\":" + quoted(waitPlaceName(bar.place)) + ",\"takes\":" + quoted(takesWord(bar.takes)) +
                     ",\"cursor\":" + (bar.cursor ? "true" : "false") + ",\"keys\":[";
  for (std::size_t i = 0; i < bar.keys.size(); ++i) {
    const KeyBarKey& k = bar.keys[i];
    if (i > 0) json += ',';
    json +=
        "{\"label\":" + quoted(k.label) + ",\"key\":" + quoted(k.script) + ",\"code\":" + std::to_string(k.code) + "}";
  }
  return json + "]}";
}

}  // namespace vastaron
