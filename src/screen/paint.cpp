// Flood fill: 4-connected, span by span, with an explicit stack.
#include <cmath>
#include <vector>

#include "screen/screen.h"

namespace vastaron {

namespace {
std::uint8_t fillColourOf(int c) { return static_cast<std::uint8_t>(c < 0 ? 0 : (c > 15 ? 15 : c)); }
}  // namespace

void Screen::paint(float x, float y, int fillColour) { paint(x, y, fillColour, fillColour); }

void Screen::paint(float x, float y, int fillColour, int borderColour) {
  lastX_ = x;
  lastY_ = y;
  if (!(x > -1e6f && x < 1e6f && y > -1e6f && y < 1e6f)) return;
  const int sx = static_cast<int>(std::nearbyint(x)), sy = static_cast<int>(std::nearbyint(y));
  if (sx < 0 || sx >= kScreenWidth || sy < 0 || sy >= kScreenHeight) return;
  Page& p = pages_[active_];
  const std::uint8_t fill = fillColourOf(fillColour), border = fillColourOf(borderColour);
  auto at = [](int px, int py) { return static_cast<std::size_t>(py * kScreenWidth + px); };
  if (p[at(sx, sy)] == border) return;

  // Visited marks keep a fill colour that differs from the border from being
  // walked over again and again.
  std::vector<std::uint8_t> visited(p.size(), 0);
  auto open = [&](int px, int py) { return !visited[at(px, py)] && p[at(px, py)] != border; };
  std::vector<std::pair<int, int>> stack{{sx, sy}};
  bool changed = false;
  while (!stack.empty()) {
    auto [px, py] = stack.back();
    stack.pop_back();
    if (!open(px, py)) continue;
    int left = px, right = px;
    while (left > 0 && open(left - 1, py)) --left;
    while (right < kScreenWidth - 1 && open(right + 1, py)) ++right;
    for (int i = left; i <= right; ++i) {
      visited[at(i, py)] = 1;
      if (p[at(i, py)] != fill) {
        p[at(i, py)] = fill;
        changed = true;
      }
    }
    // One seed for every run of open pixels above and below the span.
    for (int ny : {py - 1, py + 1}) {
      if (ny < 0 || ny >= kScreenHeight) continue;
      bool inRun = false;
      for (int i = left; i <= right; ++i) {
        const bool o = open(i, ny);
        if (o && !inRun) stack.emplace_back(i, ny);
        inRun = o;
      }
    }
  }
  if (changed) touch();
}

}  // namespace vastaron
