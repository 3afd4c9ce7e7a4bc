// Points, lines, boxes, circles and arcs on the active page.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "screen/pixels.h"
#include "screen/screen.h"

namespace vastaron {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Angles within this of an arc's ends count as inside it, so an end given as a
// float (pi/2 rounded) still takes the pixel that lies exactly on it.
constexpr double kAngleSlack = 1e-5;

// Sets pixels of one colour on a page and remembers whether any changed, so a
// primitive counts as one change however many pixels it sets.
struct Plotter {
  std::uint8_t* page;
  std::uint8_t colour;
  bool changed = false;

  void pixel(int x, int y) {
    if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
    std::uint8_t& p = page[static_cast<std::size_t>(y * kScreenWidth + x)];
    if (p != colour) {  // no read of the flag after the page's store, which may alias it
      p = colour;
      changed = true;
    }
  }
  // The pixels from x1 to x2 (x1 <= x2) of row y, clipped to the page.
  void run(int y, int x1, int x2) {
    if (y < 0 || y >= kScreenHeight) return;
    x1 = std::max(x1, 0);
    x2 = std::min(x2, kScreenWidth - 1);
    if (x1 > x2) return;
    std::uint8_t* const from = page + static_cast<std::size_t>(y * kScreenWidth + x1);
    const auto width = static_cast<std::size_t>(x2 - x1 + 1);
    if (!changed) changed = anyPixelDiffers(from, width, colour);
    std::memset(from, colour, width);
  }
  // The pixels from y1 to y2 (y1 <= y2) of column x, clipped to the page.
  void column(int x, int y1, int y2) {
    if (x < 0 || x >= kScreenWidth) return;
    y1 = std::max(y1, 0);
    y2 = std::min(y2, kScreenHeight - 1);
    unsigned diff = 0;  // a local, which the page's stores cannot alias
    for (std::uint8_t* p = page + y1 * kScreenWidth + x; y1 <= y2; ++y1, p += kScreenWidth) {
      diff |= static_cast<unsigned>(*p ^ colour);
      *p = colour;
    }
    changed |= diff != 0;
  }
};

}  // namespace

void Screen::putPixel(int x, int y, int colour) {
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
  std::uint8_t& p = pages_[active_][static_cast<std::size_t>(y * kScreenWidth + x)];
  const std::uint8_t c = pageColour(colour);
  if (p != c) {
    p = c;
    touch();
  }
}

void Screen::pset(float x, float y, int colour) {
  putPixel(nearestPixel(x), nearestPixel(y), colour);
  lastX_ = x;
  lastY_ = y;
}

int Screen::point(float x, float y) const {
  const int px = nearestPixel(x), py = nearestPixel(y);
  if (px < 0 || px >= kScreenWidth || py < 0 || py >= kScreenHeight) return -1;
  return pages_[active_][static_cast<std::size_t>(py * kScreenWidth + px)];
}

namespace {

// Bresenham's line from (x1, y1) to (x2, y2), both ends included.
template <typename Plot>
void walkLine(int x1, int y1, int x2, int y2, Plot plot) {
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

}  // namespace

void Screen::line(float x1, float y1, float x2, float y2, int colour, LineShape shape) {
  int ax = nearestPixel(x1), ay = nearestPixel(y1), bx = nearestPixel(x2), by = nearestPixel(y2);
  lastX_ = x2;
  lastY_ = y2;
  Plotter plot{pages_[active_].data(), pageColour(colour)};
  if (shape == LineShape::Line) {
    // A level or upright line is the same run of pixels the walk would take.
    if (ay == by)
      plot.run(ay, std::min(ax, bx), std::max(ax, bx));
    else if (ax == bx)
      plot.column(ax, std::min(ay, by), std::max(ay, by));
    else
      walkLine(ax, ay, bx, by, [&](int x, int y) { plot.pixel(x, y); });
    if (plot.changed) touch();
    return;
  }
  if (ax > bx) std::swap(ax, bx);
  if (ay > by) std::swap(ay, by);
  const int cx1 = std::max(ax, 0), cx2 = std::min(bx, kScreenWidth - 1);
  const int cy1 = std::max(ay, 0), cy2 = std::min(by, kScreenHeight - 1);
  if (cx1 > cx2 || cy1 > cy2) return;
  if (shape == LineShape::FilledBox) {
    const std::uint8_t c = pageColour(colour);
    Page& page = pages_[active_];
    const std::size_t width = static_cast<std::size_t>(cx2 - cx1 + 1);
    const int rows = cy2 - cy1 + 1;
    std::uint8_t* const first = page.data() + static_cast<std::size_t>(cy1 * kScreenWidth + cx1);
    bool changed = false;
    if (width == static_cast<std::size_t>(kScreenWidth)) {
      // Whole rows lie end to end: one block (the map view clears the screen this way every turn).
      const std::size_t size = width * static_cast<std::size_t>(rows);
      changed = anyPixelDiffers(first, size, c);
      std::memset(first, c, size);
    } else {
      for (int r = 0; r < rows; ++r) {
        std::uint8_t* const row = first + static_cast<std::size_t>(r) * kScreenWidth;
        if (!changed) changed = anyPixelDiffers(row, width, c);
        std::memset(row, c, width);
      }
    }
    if (changed) touch();
    return;
  }
  plot.run(ay, cx1, cx2);
  plot.run(by, cx1, cx2);
  plot.column(ax, cy1, cy2);
  plot.column(bx, cy1, cy2);
  if (plot.changed) touch();
}

namespace {

// The pixels of a quarter of an ellipse with whole radii a (across) and b
// (down), both at least 1, around the origin by the midpoint method: visit(x,
// y) takes offsets x, y >= 0, from the top of the quarter (0, b) to its end
// (a, 0).
template <typename Visit>
void walkQuarter(long a, long b, Visit visit) {
  const double a2 = static_cast<double>(a) * a, b2 = static_cast<double>(b) * b;
  long x = 0, y = b;
  double dx = 0, dy = 2 * a2 * y;
  double d1 = b2 - a2 * b + 0.25 * a2;
  while (dx < dy) {
    visit(x, y);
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
    visit(x, y);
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

// The pixels of an ellipse with whole radii a (across) and b (down) around the
// origin: an 8-connected closed outline, a quarter mirrored four ways (or a
// line or dot when a radius is 0). plot(dx, dy) takes screen offsets (dy grows
// downwards).
template <typename Plot>
void walkEllipse(long a, long b, Plot plot) {
  if (a == 0 || b == 0) {
    for (long x = -a; x <= a; ++x)
      for (long y = -b; y <= b; ++y) plot(x, y);
    return;
  }
  walkQuarter(a, b, [&](long x, long y) {
    plot(x, y);
    plot(-x, y);
    plot(x, -y);
    plot(-x, -y);
  });
}

double normalAngle(double t) {
  t = std::fmod(t, kTwoPi);
  return t < 0 ? t + kTwoPi : t;
}

// Where a point lies on an arc, without an arctangent per pixel. The point's
// angle t in [0, 2 pi) is the direction of (x, y) (see angleOf); it is
// compared with a limit by the sign of a cross product, which matches
// comparing the arctangent whenever the point is clearly off the limit's ray.
// A point within a hair of the ray (or of the opposite one) takes the
// arctangent after all, so every pixel is the one the arctangent would pick.
struct ArcLimit {
  double angle, cosine, sine;
  bool upper;  // angle < pi: the limit's ray points into y > 0
  explicit ArcLimit(double t) : angle(t), cosine(std::cos(t)), sine(std::sin(t)), upper(t < kTwoPi / 2) {}
};

double angleOf(double x, double y) {
  const double t = std::atan2(y, x);
  return t < 0 ? t + kTwoPi : t;
}

// -1, 0 or 1 as the point's angle is below, at or above the limit's.
int compareAngle(double x, double y, const ArcLimit& limit) {
  const double cross = limit.cosine * y - limit.sine * x;
  if (std::fabs(cross) <= 1e-9 * (std::fabs(x) + std::fabs(y))) {
    const double t = angleOf(x, y);
    return t < limit.angle ? -1 : (t > limit.angle ? 1 : 0);
  }
  const bool upper = y > 0 || (y == 0 && x > 0);  // the point's angle is below pi
  if (upper != limit.upper) return upper ? -1 : 1;
  return cross > 0 ? 1 : -1;
}

// t >= limit for the point's angle t.
bool atOrAbove(double x, double y, const ArcLimit& limit) {
  if (!(limit.angle > 0)) return limit.angle <= 0;  // every angle is >= 0; NaN: none
  if (limit.angle >= kTwoPi) return false;
  return compareAngle(x, y, limit) >= 0;
}

// t <= limit for the point's angle t.
bool atOrBelow(double x, double y, const ArcLimit& limit) {
  if (!(limit.angle < kTwoPi)) return limit.angle >= kTwoPi;  // every angle is < 2 pi; NaN: none
  if (limit.angle < 0) return false;
  return compareAngle(x, y, limit) <= 0;
}

// The quadrant of a point (not the centre) by the direction (x, y) of its
// angle t: 0 for t in [0, pi/2], 1 for (pi/2, pi), 2 for [pi, 3 pi/2], 3 for
// (3 pi/2, 2 pi); the ends of each range are where atan2 puts the axes.
int quadrantOf(double x, double y) {
  if (y > 0 || (y == 0 && x > 0)) return x >= 0 ? 0 : 1;
  return x <= 0 ? 2 : 3;
}

// What a quadrant's angle range says of one comparison for all its points:
// true for every one, false for every one, or to be tested point by point.
// Judged with a margin far wider than any rounding of atan2, so the first two
// are certain.
enum class Known { True, False, Tested };
constexpr double kQuadrantMargin = 1e-9;

// A comparison's answers along the points of a quarter of an ellipse: one
// answer before the point `turn`, the other from it on.
struct Answers {
  bool before, after;
  std::size_t turn;
  bool at(std::size_t i) const { return i < turn ? before : after; }
};

// t >= from for the angles t from lo to hi.
Known atOrAboveIn(double lo, double hi, double from) {
  if (lo - kQuadrantMargin >= from) return Known::True;
  if (hi + kQuadrantMargin < from) return Known::False;
  return Known::Tested;  // also for a NaN limit, which the test itself answers
}

// t <= to for the angles t from lo to hi.
Known atOrBelowIn(double lo, double hi, double to) {
  if (hi + kQuadrantMargin <= to) return Known::True;
  if (lo - kQuadrantMargin > to) return Known::False;
  return Known::Tested;
}

}  // namespace

void Screen::drawEllipse(float x, float y, float rx, float ry, int colour, bool arc, float start, float end) {
  const int cx = nearestPixel(x), cy = nearestPixel(y);
  lastX_ = x;
  lastY_ = y;
  const long a = std::lround(std::min(std::fabs(rx), 1e5f));
  const long b = std::lround(std::min(std::fabs(ry), 1e5f));
  Plotter plot{pages_[active_].data(), pageColour(colour)};
  auto put = [&](long dx, long dy) { plot.pixel(static_cast<int>(cx + dx), static_cast<int>(cy + dy)); };
  if (!arc) {
    walkEllipse(a, b, put);
    if (plot.changed) touch();
    return;
  }
  // A negative angle also draws the radius from the centre to that end.
  const bool startRadius = start < 0, endRadius = end < 0;
  double s = std::fabs(static_cast<double>(start)), e = std::fabs(static_cast<double>(end));
  if (s > kTwoPi + kAngleSlack) s = normalAngle(s);
  if (e > kTwoPi + kAngleSlack) e = normalAngle(e);
  s = std::min(s, kTwoPi);
  e = std::min(e, kTwoPi);
  // The angle t of a point is the one with (cx + a cos t, cy - b sin t), the
  // direction of (dx b, -dy a); the ends count with a little slack.
  const bool flat = a == 0 || b == 0;
  const double xScale = flat ? 1.0 : static_cast<double>(b), yScale = flat ? 1.0 : static_cast<double>(a);
  const ArcLimit from(s - kAngleSlack), to(e + kAngleSlack);
  const bool wraps = !(s <= e);  // end before start: the arc runs through angle 0
  const bool fullTurn = s <= kAngleSlack && e >= kTwoPi - kAngleSlack;
  struct Quadrant {
    Known above, below;
  } quadrants[4];
  for (int q = 0; q < 4; ++q) {
    const double lo = q * kTwoPi / 4, hi = (q + 1) * kTwoPi / 4;
    quadrants[q] = {atOrAboveIn(lo, hi, from.angle), atOrBelowIn(lo, hi, to.angle)};
  }
  auto takes = [&](const Quadrant& q, double px, double py) {
    auto above = [&] { return q.above == Known::True || (q.above == Known::Tested && atOrAbove(px, py, from)); };
    auto below = [&] { return q.below == Known::True || (q.below == Known::Tested && atOrBelow(px, py, to)); };
    return wraps ? above() || below() : above() && below();
  };
  // Any point: its quadrant found from its direction.
  auto plotTested = [&](long dx, long dy) {
    if (fullTurn || (dx == 0 && dy == 0)) return put(dx, dy);
    const double px = static_cast<double>(dx) * xScale, py = -static_cast<double>(dy) * yScale;
    if (takes(quadrants[quadrantOf(px, py)], px, py)) put(dx, dy);
  };
  if (flat || fullTurn) {
    walkEllipse(a, b, plotTested);
  } else {
    // The quarter's points in order: only the first, (0, b), and the last,
    // (a, 0), lie on an axis. Each mirror image of the others lies inside one
    // quadrant, and along them its angle only grows or only shrinks, so each
    // comparison with a limit changes its answer at most once: where, a
    // search by halves finds with a few tests.
    std::vector<std::pair<long, long>> quarter;
    walkQuarter(a, b, [&](long x, long y) { quarter.emplace_back(x, y); });
    const std::size_t last = quarter.size() - 1;
    // The images (x, y), (-x, y), (x, -y), (-x, -y) on screen lie in quadrants 3, 2, 0 and 1.
    struct Image {
      int signX, signY, quadrant;
    };
    for (const Image image : {Image{1, 1, 3}, Image{-1, 1, 2}, Image{1, -1, 0}, Image{-1, -1, 1}}) {
      auto offset = [&](std::size_t i) {
        return std::pair<long, long>{image.signX * quarter[i].first, image.signY * quarter[i].second};
      };
      auto answers = [&](Known known, auto test) {
        Answers out{known == Known::True, known == Known::True, last};
        if (known != Known::Tested || last < 2) return out;
        auto at = [&](std::size_t i) {
          const auto [dx, dy] = offset(i);
          return test(static_cast<double>(dx) * xScale, -static_cast<double>(dy) * yScale);
        };
        out.before = at(1);
        out.after = at(last - 1);
        if (out.before == out.after) return out;
        std::size_t lo = 1, hi = last - 1;  // at(lo) is the first answer, at(hi) the other
        while (hi - lo > 1) {
          const std::size_t mid = lo + (hi - lo) / 2;
          (at(mid) == out.before ? lo : hi) = mid;
        }
        out.turn = hi;
        return out;
      };
      const Quadrant& q = quadrants[image.quadrant];
      const Answers above = answers(q.above, [&](double px, double py) { return atOrAbove(px, py, from); });
      const Answers below = answers(q.below, [&](double px, double py) { return atOrBelow(px, py, to); });
      for (std::size_t i = 0; i <= last; ++i) {
        const auto [dx, dy] = offset(i);
        if (i == 0 || i == last) {
          plotTested(dx, dy);
        } else if (wraps ? above.at(i) || below.at(i) : above.at(i) && below.at(i)) {
          put(dx, dy);
        }
      }
    }
  }
  // The exact ends belong to the arc too, so lines drawn to them meet it.
  auto endPoint = [&](double t, bool radius) {
    const int px = static_cast<int>(std::lround(cx + a * std::cos(t)));
    const int py = static_cast<int>(std::lround(cy - b * std::sin(t)));
    plot.pixel(px, py);
    if (radius) walkLine(cx, cy, px, py, [&](int lx, int ly) { plot.pixel(lx, ly); });
  };
  endPoint(s, startRadius);
  endPoint(e, endRadius);
  if (plot.changed) touch();
}

void Screen::circle(float x, float y, float radius, int colour) { circleAspect(x, y, radius, colour, kDefaultAspect); }

namespace {
void radii(float radius, float aspect, float& rx, float& ry) {
  aspect = std::fabs(aspect);
  if (aspect > 1) {
    ry = radius;
    rx = radius / aspect;
  } else {
    rx = radius;
    ry = radius * aspect;
  }
}
}  // namespace

void Screen::circle(float x, float y, float radius, int colour, float start, float end) {
  circle(x, y, radius, colour, start, end, kDefaultAspect);
}

void Screen::circle(float x, float y, float radius, int colour, float start, float end, float aspect) {
  float rx = 0, ry = 0;
  radii(radius, aspect, rx, ry);
  const bool arc = !std::isnan(start) || !std::isnan(end);
  drawEllipse(x, y, rx, ry, colour, arc, std::isnan(start) ? 0.0f : start,
              std::isnan(end) ? static_cast<float>(kTwoPi) : end);
}

void Screen::circleAspect(float x, float y, float radius, int colour, float aspect) {
  float rx = 0, ry = 0;
  radii(radius, aspect, rx, ry);
  drawEllipse(x, y, rx, ry, colour, false, 0, 0);
}

}  // namespace vastaron
