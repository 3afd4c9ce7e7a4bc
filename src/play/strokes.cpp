// The one routine that draws a picture's strokes.
#include "play/strokes.h"

namespace vastaron {

// Strokes go down in table order, with both points of each shifted by the anchor (x, y). A Part
// recurses with its shifted a as the new anchor, so offsets add up: anchor (100, 50), a part at
// (10, 5) and an inner point (2, 3) give (112, 58).
void drawStrokes(Screen& screen, std::span<const Stroke> picture, float x, float y) {
  for (const Stroke& s : picture) {
    const float ax = x + s.a.x, ay = y + s.a.y, bx = x + s.b.x, by = y + s.b.y;
    switch (s.kind) {
      case Stroke::Kind::Line: screen.line(ax, ay, bx, by, s.colour); break;
      case Stroke::Kind::Box: screen.line(ax, ay, bx, by, s.colour, LineShape::Box); break;
      case Stroke::Kind::FilledBox: screen.line(ax, ay, bx, by, s.colour, LineShape::FilledBox); break;
      case Stroke::Kind::Ellipse: screen.circleAspect(ax, ay, s.radius, s.colour, s.aspect); break;
      case Stroke::Kind::Arc: screen.circle(ax, ay, s.radius, s.colour, s.start, s.end, s.aspect); break;
      case Stroke::Kind::Fill: screen.paint(ax, ay, s.colour, s.border); break;
      case Stroke::Kind::Part: drawStrokes(screen, {s.part, s.partSize}, ax, ay); break;
    }
  }
}

}  // namespace vastaron
