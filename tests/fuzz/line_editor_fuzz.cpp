// Feeds arbitrary bytes to the line editor as typed keys. The first byte picks
// the items asked for and the kind of screen (scrolling or fixed), the next
// two where the cursor starts (on a fixed screen with room on the row for the
// prompt and a fitting line); every other
// byte is one key (a 0 byte and the byte after it one extended key). After the
// bytes come Enter and a line that fits the items, so the editor always
// returns. It must hand back exactly the items asked for, in their kinds,
// numbers finite and strings free of double quotes, with the cursor at the
// start of a line on the screen. On a fixed screen every row but the
// prompt's is as it was.
// libFuzzer options: -max_len=4096
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "../test_game.h"
#include "fuzz_support.h"

namespace {

using vastaron::InputKind;

const std::vector<std::vector<InputKind>> kItemLists = {
    {InputKind::Number},
    {InputKind::String},
    {InputKind::Number, InputKind::Number},
    {InputKind::String, InputKind::Number},
    {InputKind::Number, InputKind::String, InputKind::Number},
    {InputKind::String, InputKind::String},
};

// A line every item list above accepts when cut to its own item count.
std::string fittingLine(const std::vector<InputKind>& kinds) {
  std::string line;
  for (std::size_t i = 0; i < kinds.size(); ++i)
    line += (i ? "," : "") + std::string(kinds[i] == InputKind::Number ? "7" : "x");
  return line;
}

void check(bool ok, const char* what) { vastaron::fuzzing::check(ok, "line editor", what); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::vector<InputKind>& kinds = kItemLists[data[0] % kItemLists.size()];
  const bool fixed = (data[0] / kItemLists.size()) % 2 == 1;
  const auto screen = fixed ? vastaron::InputScreen::Fixed : vastaron::InputScreen::Scrolling;
  const int row = 1 + data[1] % vastaron::kTextRows;
  // "Fuzz? " and the longest fitting line, "7,x,7", on the prompt's row.
  const int column = 1 + data[2] % (fixed ? vastaron::kTextColumns - 10 : vastaron::kTextColumns);

  vastaron::testing::TestGame t;
  for (int r = 1; r <= vastaron::kTextRows; ++r) {
    t.screen.locate(r, 1);
    t.screen.printText("row " + std::to_string(r) + " of the screen", false);
  }
  const vastaron::Page before = t.screen.page(0);
  for (std::size_t i = 3; i < size; ++i) {
    if (data[i] == 0 && i + 1 < size) {
      t.host.keys.push_back(vastaron::extendedKey(data[++i]));
      continue;
    }
    t.host.keys.push_back(std::string(1, static_cast<char>(data[i])));
  }
  t.host.keys.push_back("\r");
  for (char c : fittingLine(kinds)) t.host.keys.push_back(std::string(1, c));
  t.host.keys.push_back("\r");

  t.screen.locate(row, column);
  std::vector<vastaron::Item> items;
  const bool ended = t.run([&] { items = t.screen.inputLine("Fuzz", kinds, screen); });

  check(ended, "it wanted more keys after a line that fits");
  check(items.size() == kinds.size(), "it handed back another number of items");
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (kinds[i] == InputKind::Number) {
      const float* v = std::get_if<float>(&items[i]);
      check(v != nullptr, "a number item came back as a string");
      check(v && std::isfinite(*v), "a number item is not finite");
    } else {
      const std::string* s = std::get_if<std::string>(&items[i]);
      check(s != nullptr, "a string item came back as a number");
      check(s && s->find('"') == std::string::npos, "a string item holds a double quote");
      check(s && s->size() <= 255, "a string item is longer than a line");
    }
  }
  check(t.screen.cursorColumn() == 1, "the cursor is not at the start of a line");
  check(t.screen.cursorRow() >= 1 && t.screen.cursorRow() <= vastaron::kTextRows, "the cursor left the screen");
  check(t.screen.activePage() == 0 && t.screen.visiblePageNumber() == 0, "the pages changed");
  if (fixed) {
    constexpr std::size_t rowBytes = static_cast<std::size_t>(vastaron::kScreenWidth) * vastaron::kCellHeight;
    for (int r = 1; r <= vastaron::kTextRows; ++r) {
      if (r == row) continue;
      // memcmp: a loop over the bytes here would be instrumented for the
      // fuzzer and take most of each input's time.
      const std::size_t first = static_cast<std::size_t>(r - 1) * rowBytes;
      check(std::memcmp(t.screen.page(0).data() + first, before.data() + first, rowBytes) == 0,
            "a fixed screen changed outside the prompt's row");
    }
  }
  return 0;
}
