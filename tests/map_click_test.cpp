// A click on the map: the cell under the pointer, and the cursor keys that
// take the map cursor there, checked against the game's own cursor.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/common/map_click.h"
#include "play/map_cursor.h"
#include "play/wait_table.h"
#include "test_game.h"

namespace vastaron {
namespace {

using Offset = std::pair<int, int>;

std::optional<Offset> cellAt(int x, int y) {
  const auto c = mapCellAtPixel(x, y);
  if (!c) return std::nullopt;
  return Offset{c->dx, c->dy};
}

TEST(MapClick, EachPixelOfTheMapWindowBelongsToTheCellWhoseBoxHoldsIt) {
  const struct {
    int x, y;
    std::optional<Offset> cell;
  } cases[] = {
      {0, 0, Offset{-12, -12}},   {13, 13, Offset{-12, -12}}, {14, 0, Offset{-11, -12}}, {168, 168, Offset{0, 0}},
      {181, 181, Offset{0, 0}},   {167, 182, Offset{-1, 1}},  {175, 0, Offset{0, -12}},  {349, 349, Offset{12, 12}},
      {336, 100, Offset{12, -5}}, {350, 100, std::nullopt},   {639, 100, std::nullopt},  {-1, 100, std::nullopt},
      {100, -1, std::nullopt},    {100, 350, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(cellAt(c.x, c.y), c.cell) << c.x << "," << c.y;
}

// The keys, handed to the game's own cursor, leave it on the cell clicked, by
// the fewest steps (one per cell of the longer way, diagonals first).
TEST(MapClick, TheKeysStepTheGamesCursorToTheCell) {
  const struct {
    MapOffset from, to;
  } cases[] = {
      {{0, 0}, {0, 0}},  {{0, 0}, {3, -1}},   {{-12, 12}, {12, -12}},
      {{5, 5}, {5, -7}}, {{2, -3}, {-4, -3}}, {{0, 0}, {-1, 1}},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> keys = keysToMapCell(c.from, c.to);
    const int longer = std::max(std::abs(c.to.dx - c.from.dx), std::abs(c.to.dy - c.from.dy));
    EXPECT_EQ(static_cast<int>(keys.size()), longer);
    testing::TestGame t;
    t.state.mapCursor = c.from;
    for (const std::string& k : keys) t.host.keys.push_back(k);
    t.host.keys.push_back(mapCellKeys::Select);
    std::string ended;
    t.run([&] { ended = selectMapCell(t.game, 30, 15); });
    EXPECT_EQ(ended, std::string(mapCellKeys::Select.key));
    EXPECT_EQ(t.state.mapCursor, c.to) << c.to.dx << "," << c.to.dy;
  }
}

}  // namespace
}  // namespace vastaron
