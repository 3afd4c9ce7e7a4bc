// Flood fill: 4-connected, span by span, with an explicit stack.
#include <vector>

#include "screen/pixels.h"
#include "screen/screen.h"

namespace vastaron {

void Screen::paint(float x, float y, int fillColour) { paint(x, y, fillColour, fillColour); }

void Screen::paint(float x, float y, int fillColour, int borderColour) {
  lastX_ = x;
  lastY_ = y;
  const int sx = nearestPixel(x), sy = nearestPixel(y);
  if (sx < 0 || sx >= kScreenWidth || sy < 0 || sy >= kScreenHeight) return;
  Page& p = pages_[active_];
  const std::uint8_t fill = pageColour(fillColour), border = pageColour(borderColour);
  if (p[static_cast<std::size_t>(sy * kScreenWidth + sx)] == border) return;

  // Visited marks keep a fill colour that differs from the border from being
  // walked over again and again.
  std::vector<std::uint8_t> visited(p.size(), 0);
  std::uint8_t* const pixels = p.data();
  std::uint8_t* const seen = visited.data();
  auto open = [&](int index) { return !seen[index] && pixels[index] != border; };
  std::vector<std::pair<int, int>> stack{{sx, sy}};
  bool changed = false;
  while (!stack.empty()) {
    const auto [px, py] = stack.back();
    stack.pop_back();
    const int rowStart = py * kScreenWidth;
    if (!open(rowStart + px)) continue;
    int left = px, right = px;
    while (left > 0 && open(rowStart + left - 1)) --left;
    while (right < kScreenWidth - 1 && open(rowStart + right + 1)) ++right;
    for (int i = rowStart + left; i <= rowStart + right; ++i) {
      seen[i] = 1;
      if (pixels[i] != fill) {
        pixels[i] = fill;
        changed = true;
      }
    }
    // One seed for every run of open pixels above and below the span.
    for (int ny : {py - 1, py + 1}) {
      if (ny < 0 || ny >= kScreenHeight) continue;
      const int other = ny * kScreenWidth;
      bool inRun = false;
      for (int x = left; x <= right; ++x) {
        const bool o = open(other + x);
        if (o && !inRun) stack.emplace_back(x, ny);
        inRun = o;
      }
    }
  }
  if (changed) touch();
}

}  // namespace vastaron
