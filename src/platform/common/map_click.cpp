// The map cell under a click and the keys that reach it.
#include "platform/common/map_click.h"

#include "opponent/computer_player.h"
#include "play/layout.h"

namespace vastaron {
namespace {

// The cell whose box [centre - half, centre + half) holds the pixel, across or
// down; none beyond the map window's reach.
std::optional<int> cellOf(int pixel) {
  const int fromFirstEdge =
      pixel - (layout::kMapCentrePixel - layout::kCellBoxHalf) + layout::kMapReach * layout::kMapCellPixels;
  if (fromFirstEdge < 0) return std::nullopt;
  const int cell = fromFirstEdge / layout::kMapCellPixels - layout::kMapReach;
  if (cell > layout::kMapReach) return std::nullopt;
  return cell;
}

}  // namespace

std::optional<MapOffset> mapCellAtPixel(int x, int y) {
  if (x < 0 || x >= layout::kMapWidthPixels || y < 0 || y >= kScreenHeight) return std::nullopt;
  const auto dx = cellOf(x), dy = cellOf(y);
  if (!dx || !dy) return std::nullopt;
  return MapOffset{*dx, *dy};
}

std::vector<std::string> keysToMapCell(MapOffset from, MapOffset to) {
  return opponent::cursorKeys(from.dx, from.dy, to.dx, to.dy);
}

}  // namespace vastaron
