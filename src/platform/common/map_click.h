// A click or tap on the picture while the game waits for a map cell: the cell
// under the pointer, and the cursor keys that step the map cursor there. The
// keys go through the key journal like typed ones, so a record or the other
// machine of a network game sees only arrow keys.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "state/game_state.h"

namespace vastaron {

// The map cell (its offset from the middle one) under page pixel x, y; none
// outside the map window's 25 x 25 cells.
std::optional<MapOffset> mapCellAtPixel(int x, int y);

// The keypad keys that step the cursor from `from` to `to`: diagonal steps
// first, then straight ones, the fewest keys there are.
std::vector<std::string> keysToMapCell(MapOffset from, MapOffset to);

}  // namespace vastaron
