// The fill and the arcs are drawn by quick code; each is held here to the
// plain, slow way of drawing the same thing, kept as the oracle: pixel by pixel
// with a visited mark for the fill, an arctangent per outline pixel for arcs.
// Thousands of random pages and arcs must come out pixel for pixel the same,
// and count as a change exactly when the oracle changed a pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "screen/pixels.h"
#include "screen/screen.h"

namespace vastaron {
namespace {

// ---- the oracles ------------------------------------------------------------

// 4-connected flood fill, span by span, one visited mark per pixel. Returns
// whether a pixel changed.
bool oraclePaint(Page& p, float x, float y, int fillColour, int borderColour) {
  const int sx = nearestPixel(x), sy = nearestPixel(y);
  if (sx < 0 || sx >= kScreenWidth || sy < 0 || sy >= kScreenHeight) return false;
  const std::uint8_t fill = pageColour(fillColour), border = pageColour(borderColour);
  if (p[static_cast<std::size_t>(sy * kScreenWidth + sx)] == border) return false;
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
  return changed;
}

struct OraclePage {
  Page& page;
  bool changed = false;
  void put(int x, int y, int colour) {
    if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
    std::uint8_t& p = page[static_cast<std::size_t>(y * kScreenWidth + x)];
    const std::uint8_t c = pageColour(colour);
    if (p != c) {
      p = c;
      changed = true;
    }
  }
};

template <typename Plot>
void oracleLine(int x1, int y1, int x2, int y2, Plot plot) {
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    plot(x1, y1);
    if (x1 == x2 && y1 == y2) return;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

template <typename Plot>
void oracleEllipse(long a, long b, Plot plot) {
  if (a == 0 || b == 0) {
    for (long x = -a; x <= a; ++x)
      for (long y = -b; y <= b; ++y) plot(x, y);
    return;
  }
  auto plot4 = [&](long x, long y) {
    plot(x, y);
    plot(-x, y);
    plot(x, -y);
    plot(-x, -y);
  };
  const double a2 = static_cast<double>(a) * a, b2 = static_cast<double>(b) * b;
  long x = 0, y = b;
  double dx = 0, dy = 2 * a2 * y;
  double d1 = b2 - a2 * b + 0.25 * a2;
  while (dx < dy) {
    plot4(x, y);
    ++x;
    dx += 2 * b2;
    if (d1 < 0) {
      d1 += dx + b2;
    } else {
      --y;
      dy -= 2 * a2;
      d1 += dx - dy + b2;
    }
  }
  double d2 = b2 * (x + 0.5) * (x + 0.5) + a2 * (y - 1.0) * (y - 1.0) - a2 * b2;
  while (y >= 0) {
    plot4(x, y);
    --y;
    dy -= 2 * a2;
    if (d2 > 0) {
      d2 += a2 - dy;
    } else {
      ++x;
      dx += 2 * b2;
      d2 += dx - dy + a2;
    }
  }
}

// Screen::circle(x, y, radius, colour, start, end, aspect) with an arctangent
// for every outline pixel. Returns whether a pixel changed.
bool oracleArc(Page& page, float x, float y, float radius, int colour, float start, float end, float aspect) {
  constexpr double kTwoPi = 6.283185307179586, kSlack = 1e-5;
  float rx = 0, ry = 0;
  aspect = std::fabs(aspect);
  if (aspect > 1) {
    ry = radius;
    rx = radius / aspect;
  } else {
    rx = radius;
    ry = radius * aspect;
  }
  const bool arc = !std::isnan(start) || !std::isnan(end);
  if (std::isnan(start)) start = 0.0f;
  if (std::isnan(end)) end = static_cast<float>(kTwoPi);
  OraclePage out{page};
  const int cx = nearestPixel(x), cy = nearestPixel(y);
  const long a = std::lround(std::min(std::fabs(rx), 1e5f));
  const long b = std::lround(std::min(std::fabs(ry), 1e5f));
  auto put = [&](long dx, long dy) { out.put(static_cast<int>(cx + dx), static_cast<int>(cy + dy), colour); };
  if (!arc) {
    oracleEllipse(a, b, put);
    return out.changed;
  }
  auto normal = [&](double t) {
    t = std::fmod(t, kTwoPi);
    return t < 0 ? t + kTwoPi : t;
  };
  const bool startRadius = start < 0, endRadius = end < 0;
  double s = std::fabs(static_cast<double>(start)), e = std::fabs(static_cast<double>(end));
  if (s > kTwoPi + kSlack) s = normal(s);
  if (e > kTwoPi + kSlack) e = normal(e);
  s = std::min(s, kTwoPi);
  e = std::min(e, kTwoPi);
  auto angleOf = [&](long dx, long dy) {
    const double t = (a == 0 || b == 0) ? std::atan2(-static_cast<double>(dy), static_cast<double>(dx))
                                        : std::atan2(-static_cast<double>(dy) * a, static_cast<double>(dx) * b);
    return t < 0 ? t + kTwoPi : t;
  };
  auto inArc = [&](double t) {
    if (s <= e) return t >= s - kSlack && t <= e + kSlack;
    return t >= s - kSlack || t <= e + kSlack;
  };
  const bool fullTurn = s <= kSlack && e >= kTwoPi - kSlack;
  oracleEllipse(a, b, [&](long dx, long dy) {
    if (fullTurn || (dx == 0 && dy == 0) || inArc(angleOf(dx, dy))) put(dx, dy);
  });
  auto endPoint = [&](double t, bool withRadius) {
    const int px = static_cast<int>(std::lround(cx + a * std::cos(t)));
    const int py = static_cast<int>(std::lround(cy - b * std::sin(t)));
    out.put(px, py, colour);
    if (withRadius) oracleLine(cx, cy, px, py, [&](int lx, int ly) { out.put(lx, ly, colour); });
  };
  endPoint(s, startRadius);
  endPoint(e, endRadius);
  return out.changed;
}

// ---- random pages -------------------------------------------------------------

using Rng = std::mt19937_64;

int uniform(Rng& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
float uniformReal(Rng& rng, float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

// Scattered pixels: each one of the given colours, the first with the chance
// `density` (in 1/256) and the others evenly, 8 pixels per random draw.
void scatter(Page& page, Rng& rng, int x0, int y0, int x1, int y1, std::uint8_t first, int density,
             const std::vector<std::uint8_t>& others) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; x += 8) {
      std::uint64_t r = rng();
      for (int k = 0; k < 8 && x + k <= x1; ++k, r >>= 8) {
        const auto byte = static_cast<int>(r & 255);
        page[static_cast<std::size_t>(y * kScreenWidth + x + k)] =
            byte < density ? first : others[static_cast<std::size_t>(byte) % others.size()];
      }
    }
}

// A page of outlines drawn by the screen itself: boxes, lines, circles and
// arcs in the border colour and others, over a background, with a patch of
// scattered pixels now and then, and border columns at word boundaries.
Page randomPage(Rng& rng, std::uint8_t border, std::uint8_t fill, std::ostringstream& how) {
  Screen s;
  s.setGraphicsMode();
  const int background = uniform(rng, 0, 3) == 0 ? fill : uniform(rng, 0, 15);
  s.line(0, 0, 639, 349, background, LineShape::FilledBox);
  const int kind = uniform(rng, 0, 4);
  how << " page kind " << kind << " background " << background;
  auto colour = [&] { return uniform(rng, 0, 2) ? border : uniform(rng, 0, 15); };
  if (kind == 0) {  // scattered pixels all over, sparse to dense
    Page page = s.page(0);
    const int density = uniform(rng, 0, 4) * 40;
    scatter(page, rng, 0, 0, kScreenWidth - 1, kScreenHeight - 1, border, density,
            {static_cast<std::uint8_t>(background), fill, static_cast<std::uint8_t>(uniform(rng, 0, 15))});
    return page;
  }
  const int shapes = uniform(rng, 1, kind == 4 ? 3 : 40);
  for (int i = 0; i < shapes; ++i) {
    const float x1 = uniformReal(rng, -50, 690), y1 = uniformReal(rng, -50, 400);
    const float x2 = uniformReal(rng, -50, 690), y2 = uniformReal(rng, -50, 400);
    switch (uniform(rng, 0, 5)) {
      case 0: s.line(x1, y1, x2, y2, colour()); break;
      case 1: s.line(x1, y1, x2, y2, colour(), LineShape::Box); break;
      case 2: s.line(x1, y1, x2, y2, colour(), LineShape::FilledBox); break;
      case 3: s.circle(x1, y1, uniformReal(rng, 0, 300), colour()); break;
      case 4:
        s.circle(x1, y1, uniformReal(rng, 0, 300), colour(), uniformReal(rng, -7, 7), uniformReal(rng, -7, 7));
        break;
      default: s.circleAspect(x1, y1, uniformReal(rng, 0, 200), colour(), uniformReal(rng, 0.05f, 4)); break;
    }
  }
  if (kind == 2) {  // border walls just either side of the words of a row's mask
    for (int x : {63, 64, 127, 128, 383, 575, 576, 639})
      if (uniform(rng, 0, 1))
        s.line(static_cast<float>(x), uniformReal(rng, -10, 200), static_cast<float>(x), uniformReal(rng, 150, 360),
               border);
  }
  Page page = s.page(0);
  if (kind == 3) {
    const int x0 = uniform(rng, 0, 600), y0 = uniform(rng, 0, 300);
    scatter(page, rng, x0, y0, std::min(x0 + uniform(rng, 1, 200), kScreenWidth - 1),
            std::min(y0 + uniform(rng, 1, 100), kScreenHeight - 1), border, uniform(rng, 60, 160),
            {static_cast<std::uint8_t>(background), fill});
  }
  return page;
}

// A colour as a caller might pass it: mostly 0-15, now and then out of range.
int callerColour(Rng& rng, int pageColourWanted) {
  switch (uniform(rng, 0, 9)) {
    case 0: return pageColourWanted == 0 ? -uniform(rng, 1, 3) : pageColourWanted;
    case 1: return pageColourWanted == 15 ? uniform(rng, 16, 300) : pageColourWanted;
    default: return pageColourWanted;
  }
}

TEST(ScreenDrawingOracle, PaintMatchesTheSimpleFillOnRandomPages) {
  Rng rng(0x5eed'f111);
  int changedCases = 0, unchangedCases = 0;
  for (int c = 0; c < 2000; ++c) {
    std::ostringstream how;
    const auto border = static_cast<std::uint8_t>(uniform(rng, 0, 15));
    const auto fill = uniform(rng, 0, 3) == 0 ? border : static_cast<std::uint8_t>(uniform(rng, 0, 15));
    Page page = randomPage(rng, border, fill, how);
    float x = uniformReal(rng, -0.49f, 639.49f), y = uniformReal(rng, -0.49f, 349.49f);
    switch (uniform(rng, 0, 19)) {
      case 0: x = uniformReal(rng, -900, 1500); break;                  // now and then off the page
      case 1: x = static_cast<float>(uniform(rng, 0, 1) * 639); break;  // on an edge
      case 2: y = static_cast<float>(uniform(rng, 0, 1) * 349); break;
      default: break;
    }
    const int fillArg = callerColour(rng, fill), borderArg = callerColour(rng, border);
    const bool oneColour = fill == border && uniform(rng, 0, 1);  // paint(x, y, c)
    const int page1 = uniform(rng, 0, 1);
    how << " case " << c << " at " << x << "," << y << " fill " << fillArg << " border " << borderArg
        << (oneColour ? " (one colour)" : "") << " page " << page1;

    Screen s;
    s.setGraphicsMode();
    s.setPages(page1, 0);
    s.setPage(page1, page);
    const Page other = s.page(1 - page1);
    const auto before = s.drawGeneration();
    if (oneColour)
      s.paint(x, y, fillArg);
    else
      s.paint(x, y, fillArg, borderArg);
    const bool changed = oraclePaint(page, x, y, fillArg, borderArg);

    ASSERT_TRUE(s.page(page1) == page) << how.str();
    ASSERT_TRUE(s.page(1 - page1) == other) << how.str();
    ASSERT_EQ(s.drawGeneration() != before, changed) << how.str();
    (changed ? changedCases : unchangedCases)++;
  }
  // The cases reach both outcomes, so neither side of the count goes unchecked.
  EXPECT_GT(changedCases, 1000);
  EXPECT_GT(unchangedCases, 100);
}

float arcAngle(Rng& rng) {
  constexpr float kPi = 3.14159265f;
  const float special[] = {0.0f, -0.0f, kPi / 2, kPi, 3 * kPi / 2, 2 * kPi, 6.2831855f, 1e-5f, 6.28318f};
  switch (uniform(rng, 0, 9)) {
    case 0: return special[uniform(rng, 0, 8)];
    case 1: return -special[uniform(rng, 1, 8)];
    case 2: return uniformReal(rng, -40, 40);  // beyond a turn either way
    case 3: return std::numeric_limits<float>::quiet_NaN();
    case 4: return uniform(rng, 0, 1) ? std::numeric_limits<float>::infinity() : 1e7f;
    case 5: return uniformReal(rng, -7, 0);  // a radius line to this end
    default: return uniformReal(rng, 0, 6.3f);
  }
}

TEST(ScreenDrawingOracle, ArcsMatchTheArctangentArcs) {
  Rng rng(0xa2c5);
  for (int c = 0; c < 8000; ++c) {
    float radius = uniformReal(rng, 0, 400);
    if (uniform(rng, 0, 9) == 0)
      radius = uniform(rng, 0, 1) ? static_cast<float>(uniform(rng, 0, 3)) : uniformReal(rng, 400, 5000);
    if (uniform(rng, 0, 499) == 0) radius = uniformReal(rng, 9e4f, 2e5f);  // beyond the largest radius drawn
    if (uniform(rng, 0, 19) == 0) radius = -radius;
    float aspect = uniform(rng, 0, 1) ? kDefaultAspect : uniformReal(rng, 0, 5);
    if (uniform(rng, 0, 19) == 0) aspect = uniform(rng, 0, 1) ? 0.0f : -aspect;
    const float x = uniformReal(rng, -200, 840), y = uniformReal(rng, -200, 550);
    const float start = arcAngle(rng), end = arcAngle(rng);
    const int colour = uniform(rng, -1, 17);
    std::ostringstream how;
    how << "case " << c << ": circle(" << x << ", " << y << ", " << radius << ", " << colour << ", " << start << ", "
        << end << ", " << aspect << ")";

    Screen s;
    s.setGraphicsMode();
    Page page{};
    if (uniform(rng, 0, 1)) {  // something under the arc, so some of it is already its colour
      s.circle(x, y, radius, colour);
      page = s.page(0);
    }
    const auto before = s.drawGeneration();
    s.circle(x, y, radius, colour, start, end, aspect);
    const bool changed = oracleArc(page, x, y, radius, colour, start, end, aspect);
    ASSERT_TRUE(s.page(0) == page) << how.str();
    ASSERT_EQ(s.drawGeneration() != before, changed) << how.str();
  }
}

}  // namespace
}  // namespace vastaron
