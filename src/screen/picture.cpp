// Capturing blocks of pixels and putting them back with an action.
#include <algorithm>
#include <cmath>

#include "screen/pixels.h"
#include "screen/screen.h"

namespace vastaron {

namespace {

template <PutAction action>
std::uint8_t combine(std::uint8_t screen, std::uint8_t picture) {
  switch (action) {
    case PutAction::Pset: return picture;
    // Flips the four colour bits, so 6 becomes 9. The picture value must be at most 15, which
    // putRow ensures by masking; a larger one would wrap round to a number that is no colour.
    case PutAction::Preset: return static_cast<std::uint8_t>(15 - picture);
    case PutAction::And: return static_cast<std::uint8_t>(screen & picture);
    case PutAction::Or: return static_cast<std::uint8_t>(screen | picture);
    case PutAction::Xor: return static_cast<std::uint8_t>(screen ^ picture);
  }
  return picture;
}

// One row of a picture onto the page with a fixed action (so the loop holds no
// choice and compiles to whole vectors); returns whether a pixel changed.
template <PutAction action>
bool putRow(std::uint8_t* row, const std::uint8_t* src, int count) {
  unsigned diff = 0;
  for (int i = 0; i < count; ++i) {
    const std::uint8_t c = combine<action>(row[i], static_cast<std::uint8_t>(src[i] & 15));
    // Gathers the bits that differ between old and new, so it must run before the pixel is
    // overwritten.
    diff |= static_cast<unsigned>(row[i] ^ c);
    row[i] = c;
  }
  return diff != 0;
}

bool putRow(std::uint8_t* row, const std::uint8_t* src, int count, PutAction action) {
  switch (action) {
    case PutAction::Pset: return putRow<PutAction::Pset>(row, src, count);
    case PutAction::Preset: return putRow<PutAction::Preset>(row, src, count);
    case PutAction::And: return putRow<PutAction::And>(row, src, count);
    case PutAction::Or: return putRow<PutAction::Or>(row, src, count);
    case PutAction::Xor: return putRow<PutAction::Xor>(row, src, count);
  }
  return putRow<PutAction::Pset>(row, src, count);
}

}  // namespace

// The corners may come in either order and both are included. The block is clipped to the page: x
// from -10 to 20 gives a width of 21 that starts at page column 0, so it goes back in place at 0,
// not at -10. A block wholly off the page gives an empty picture.
Picture Screen::getBlock(float x1, float y1, float x2, float y2) const {
  int ax = nearestPixel(x1), ay = nearestPixel(y1), bx = nearestPixel(x2), by = nearestPixel(y2);
  if (ax > bx) std::swap(ax, bx);
  if (ay > by) std::swap(ay, by);
  ax = std::max(ax, 0);
  ay = std::max(ay, 0);
  bx = std::min(bx, kScreenWidth - 1);
  by = std::min(by, kScreenHeight - 1);
  Picture pic;
  if (ax > bx || ay > by) return pic;
  pic.width = bx - ax + 1;
  pic.height = by - ay + 1;
  pic.pixels.resize(static_cast<std::size_t>(pic.width) * pic.height);
  const Page& p = pages_[active_];
  for (int y = 0; y < pic.height; ++y) {
    const auto* src = &p[static_cast<std::size_t>((ay + y) * kScreenWidth + ax)];
    std::copy(src, src + pic.width, pic.pixels.begin() + static_cast<std::ptrdiff_t>(y) * pic.width);
  }
  return pic;
}

void Screen::putBlock(float x, float y, const Picture& picture, PutAction action) {
  const int left = nearestPixel(x), top = nearestPixel(y);
  lastX_ = x;
  lastY_ = y;
  // Refuses a picture holding fewer pixels than its size claims, since the loop below indexes by
  // width and height. The graphics cursor has moved by then all the same.
  if (picture.pixels.size() < static_cast<std::size_t>(picture.width) * std::max(picture.height, 0)) return;
  Page& p = pages_[active_];
  // Bounds within the picture, not the page. With left at -10 and a width of 30, columns 10 to 29
  // are drawn, on page columns 0 to 19.
  const int x0 = std::max(0, -left), x1 = std::min(picture.width, kScreenWidth - left);
  const int y0 = std::max(0, -top), y1 = std::min(picture.height, kScreenHeight - top);
  bool changed = false;
  for (int py = y0; py < y1; ++py) {
    std::uint8_t* row = p.data() + static_cast<std::ptrdiff_t>(top + py) * kScreenWidth;
    const std::uint8_t* src = &picture.pixels[static_cast<std::size_t>(py * picture.width)];
    if (x0 < x1 && putRow(row + left + x0, src + x0, x1 - x0, action)) changed = true;
  }
  if (changed) touch();
}

}  // namespace vastaron
