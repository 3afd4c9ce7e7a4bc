// Fixed pictures as data: a picture is a table of strokes (lines, boxes,
// circles, arcs, fills and other pictures) placed from one anchor point, and
// one routine draws any table in its order on the active page. The order
// matters: a fill runs up to whatever the strokes before it drew.
#pragma once

#include <cstddef>
#include <span>

#include "screen/screen.h"

namespace vastaron {

// A point of a picture, in pixels from its anchor (y grows downwards).
struct Offset {
  float x = 0, y = 0;
};

struct Stroke {
  enum class Kind { Line, Box, FilledBox, Ellipse, Arc, Fill, Part };
  Kind kind;
  Offset a, b;  // a line's or box's corners; an ellipse's or arc's centre (a) and fill's seed (a)
  int colour = 0;
  int border = 0;    // a fill's border colour
  float radius = 0;  // ellipse and arc
  float aspect = kDefaultAspect;
  float start = 0, end = 0;      // an arc's angles
  const Stroke* part = nullptr;  // another picture, drawn with its anchor at a
  std::size_t partSize = 0;
};

constexpr Stroke line(Offset a, Offset b, int colour) { return {Stroke::Kind::Line, a, b, colour}; }
constexpr Stroke box(Offset a, Offset b, int colour) { return {Stroke::Kind::Box, a, b, colour}; }
constexpr Stroke filledBox(Offset a, Offset b, int colour) { return {Stroke::Kind::FilledBox, a, b, colour}; }
// A whole ellipse of `radius` drawn at `aspect` (the screen's own by default).
constexpr Stroke ellipse(Offset centre, float radius, int colour, float aspect = kDefaultAspect) {
  return {Stroke::Kind::Ellipse, centre, {}, colour, 0, radius, aspect};
}
// The arc from angle `start` to `end` (radians, counter-clockwise on screen).
constexpr Stroke arc(Offset centre, float radius, int colour, float start, float end, float aspect = kDefaultAspect) {
  return {Stroke::Kind::Arc, centre, {}, colour, 0, radius, aspect, start, end};
}
// A flood fill from `seed` up to `border`, or up to its own colour.
constexpr Stroke fill(Offset seed, int colour, int border) { return {Stroke::Kind::Fill, seed, {}, colour, border}; }
constexpr Stroke fill(Offset seed, int colour) { return fill(seed, colour, colour); }
// Another picture with its anchor at `at`.
template <std::size_t N>
constexpr Stroke part(const Stroke (&picture)[N], Offset at = {}) {
  return {Stroke::Kind::Part, at, {}, 0, 0, 0, kDefaultAspect, 0, 0, picture, N};
}

// Draws the picture with its anchor at (x, y).
void drawStrokes(Screen& screen, std::span<const Stroke> picture, float x, float y);

}  // namespace vastaron
