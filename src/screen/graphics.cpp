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

// A radius as whole pixels; a huge one is cut down first (the page clips it
// anyway).
long wholeRadius(float r) { return std::lround(std::min(std::fabs(r), 1e5f)); }

// An arc's end as given: its size, one past a full turn counted from angle 0
// again.
double arcAngle(float given) {
  double t = std::fabs(static_cast<double>(given));
  if (t > kTwoPi + kAngleSlack) t = normalAngle(t);
  return std::min(t, kTwoPi);
}

// An arc's two ends; a negative angle also draws the radius from the centre
// to that end.
struct ArcEnds {
  double start, end;
  bool startRadius, endRadius;
};

ArcEnds arcEnds(float start, float end) { return {arcAngle(start), arcAngle(end), start < 0, end < 0}; }

// What each quadrant's angle range says of the two limits for all its points.
struct QuadrantAnswers {
  Known above, below;
};

// Which points of an ellipse with whole radii a and b lie on an arc of it.
// The angle t of a point is the one with (cx + a cos t, cy - b sin t), the
// direction of (dx b, -dy a); the ends count with a little slack.
struct ArcTest {
  bool flat;  // a radius is 0: the directions are the offsets themselves
  double xScale, yScale;
  ArcLimit from, to;
  bool wraps;  // end before start: the arc runs through angle 0
  bool fullTurn;
  QuadrantAnswers quadrants[4];

  ArcTest(long a, long b, const ArcEnds& ends)
      : flat(a == 0 || b == 0),
        xScale(flat ? 1.0 : static_cast<double>(b)),
        yScale(flat ? 1.0 : static_cast<double>(a)),
        from(ends.start - kAngleSlack),
        to(ends.end + kAngleSlack),
        wraps(!(ends.start <= ends.end)),
        fullTurn(ends.start <= kAngleSlack && ends.end >= kTwoPi - kAngleSlack) {
    for (int q = 0; q < 4; ++q) {
      const double lo = q * kTwoPi / 4, hi = (q + 1) * kTwoPi / 4;
      quadrants[q] = {atOrAboveIn(lo, hi, from.angle), atOrBelowIn(lo, hi, to.angle)};
    }
  }

  // The direction (px, py) of the angle of the point at screen offset (dx, dy).
  double px(long dx) const { return static_cast<double>(dx) * xScale; }
  double py(long dy) const { return -static_cast<double>(dy) * yScale; }

  bool bothLimits(bool above, bool below) const { return wraps ? above || below : above && below; }

  bool takes(const QuadrantAnswers& q, double px, double py) const {
    auto above = [&] { return q.above == Known::True || (q.above == Known::Tested && atOrAbove(px, py, from)); };
    auto below = [&] { return q.below == Known::True || (q.below == Known::Tested && atOrBelow(px, py, to)); };
    return wraps ? above() || below() : above() && below();
  }

  // Any point: its quadrant found from its direction.
  bool takes(long dx, long dy) const {
    if (fullTurn || (dx == 0 && dy == 0)) return true;
    return takes(quadrants[quadrantOf(px(dx), py(dy))], px(dx), py(dy));
  }
};

// One comparison's answers along the points 0 to `last` of a mirror image of
// a quarter, where test(i) answers it for point i: the answer known for the
// whole quadrant, or the points in between searched by halves for where it
// changes.
template <typename Test>
Answers answersAlong(std::size_t last, Known known, Test test) {
  Answers out{known == Known::True, known == Known::True, last};
  if (known != Known::Tested || last < 2) return out;
  out.before = test(1);
  out.after = test(last - 1);
  if (out.before == out.after) return out;
  std::size_t lo = 1, hi = last - 1;  // test(lo) is the first answer, test(hi) the other
  while (hi - lo > 1) {
    const std::size_t mid = lo + (hi - lo) / 2;
    (test(mid) == out.before ? lo : hi) = mid;
  }
  out.turn = hi;
  return out;
}

// The images (x, y), (-x, y), (x, -y), (-x, -y) of a quarter's points on
// screen, and the quadrants they lie in.
struct QuarterImage {
  int signX, signY, quadrant;
};
constexpr QuarterImage kQuarterImages[] = {{1, 1, 3}, {-1, 1, 2}, {1, -1, 0}, {-1, -1, 1}};

// The arc's pixels of an ellipse with both radii at least 1, a quarter's
// points mirrored four ways. Only the first of them, (0, b), and the last,
// (a, 0), lie on an axis. Each mirror image of the others lies inside one
// quadrant, and along them its angle only grows or only shrinks, so each
// comparison with a limit changes its answer at most once: where, a search by
// halves finds with a few tests.
template <typename Put>
void walkArcByQuarters(long a, long b, const ArcTest& arc, Put put) {
  std::vector<std::pair<long, long>> quarter;
  walkQuarter(a, b, [&](long x, long y) { quarter.emplace_back(x, y); });
  const std::size_t last = quarter.size() - 1;
  for (const QuarterImage& image : kQuarterImages) {
    auto offset = [&](std::size_t i) {
      return std::pair<long, long>{image.signX * quarter[i].first, image.signY * quarter[i].second};
    };
    const QuadrantAnswers& q = arc.quadrants[image.quadrant];
    const Answers above = answersAlong(last, q.above, [&](std::size_t i) {
      const auto [dx, dy] = offset(i);
      return atOrAbove(arc.px(dx), arc.py(dy), arc.from);
    });
    const Answers below = answersAlong(last, q.below, [&](std::size_t i) {
      const auto [dx, dy] = offset(i);
      return atOrBelow(arc.px(dx), arc.py(dy), arc.to);
    });
    for (std::size_t i = 0; i <= last; ++i) {
      const auto [dx, dy] = offset(i);
      const bool onAxis = i == 0 || i == last;
      if (onAxis ? arc.takes(dx, dy) : arc.bothLimits(above.at(i), below.at(i))) put(dx, dy);
    }
  }
}

// The exact end at angle t belongs to the arc too, so lines drawn to it meet
// it; with `radius` the line from the centre to it as well.
void plotArcEnd(Plotter& plot, int cx, int cy, long a, long b, double t, bool radius) {
  const int px = static_cast<int>(std::lround(cx + a * std::cos(t)));
  const int py = static_cast<int>(std::lround(cy - b * std::sin(t)));
  plot.pixel(px, py);
  if (radius) walkLine(cx, cy, px, py, [&](int lx, int ly) { plot.pixel(lx, ly); });
}

// The arc from `start` to `end` of the ellipse with whole radii a and b
// around (cx, cy).
void drawArc(Plotter& plot, int cx, int cy, long a, long b, float start, float end) {
  auto put = [&](long dx, long dy) { plot.pixel(static_cast<int>(cx + dx), static_cast<int>(cy + dy)); };
  const ArcEnds ends = arcEnds(start, end);
  const ArcTest arc(a, b, ends);
  if (arc.flat || arc.fullTurn)
    walkEllipse(a, b, [&](long dx, long dy) {
      if (arc.takes(dx, dy)) put(dx, dy);
    });
  else
    walkArcByQuarters(a, b, arc, put);
  plotArcEnd(plot, cx, cy, a, b, ends.start, ends.startRadius);
  plotArcEnd(plot, cx, cy, a, b, ends.end, ends.endRadius);
}

}  // namespace

void Screen::drawEllipse(float x, float y, float rx, float ry, int colour, bool arc, float start, float end) {
  const int cx = nearestPixel(x), cy = nearestPixel(y);
  lastX_ = x;
  lastY_ = y;
  const long a = wholeRadius(rx), b = wholeRadius(ry);
  Plotter plot{pages_[active_].data(), pageColour(colour)};
  if (arc)
    drawArc(plot, cx, cy, a, b, start, end);
  else
    walkEllipse(a, b, [&](long dx, long dy) { plot.pixel(static_cast<int>(cx + dx), static_cast<int>(cy + dy)); });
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
