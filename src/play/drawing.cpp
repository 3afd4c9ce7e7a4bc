// The pictures drawn from lines and random dots: the large side view of a
// ship (nose on the left, hull with one picture per pod, engine block on the
// right, retro rockets at the engine end; only lines, boxes, circles, arcs and
// fills, drawn in a fixed order on the active page), the starfield and the
// scattered worlds.
#include "play/drawing.h"

#include "rules/ship_rules.h"

#include <array>
#include <string>

namespace vastaron {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kCentreY = 175.0f;

void filledBox(Screen& s, float x1, float y1, float x2, float y2, int colour) {
  s.line(x1, y1, x2, y2, colour, LineShape::FilledBox);
}

void boxOutline(Screen& s, float x1, float y1, float x2, float y2, int colour) {
  s.line(x1, y1, x2, y2, colour, LineShape::Box);
}

// White half-ellipse with a red window.
void drawHumanNose(Screen& s, float lx, float cy) {
  s.circle(lx, cy, 80, Colour::LightGrey, kPi / 2, 3 * kPi / 2, 0.25f);
  s.line(lx, cy - 20, lx, cy + 20, Colour::LightGrey);
  s.paint(lx - 5, cy, Colour::White, Colour::LightGrey);
  s.line(lx - 40, cy - 12, lx - 63, cy - 12, Colour::LightGrey);
  s.line(lx - 40, cy - 8, lx - 75, cy - 8, Colour::LightGrey);
  s.line(lx - 40, cy - 12, lx - 40, cy - 8, Colour::LightGrey);
  s.paint(lx - 50, cy - 10, Colour::Red, Colour::LightGrey);
}

// A neck, a round white head with a grey lower part, and a red probe.
void drawRobotNose(Screen& s, float lx, float cy) {
  boxOutline(s, lx, cy - 6, lx - 44, cy + 6, Colour::LightGrey);
  filledBox(s, lx - 1, cy - 5, lx - 44, cy + 5, Colour::White);
  s.circle(lx - 71, cy, 29, Colour::LightGrey);
  s.paint(lx - 71, cy, Colour::White, Colour::LightGrey);
  s.circle(lx - 91, cy - 20, 45, Colour::LightGrey, 3 * kPi / 2 - 0.09f, 2 * kPi - 0.2f);
  s.paint(lx - 71, cy + 15, Colour::LightGrey);
  s.line(lx - 99, cy - 3, lx - 71, cy - 3, Colour::LightGrey);
  s.line(lx - 99, cy + 3, lx - 71, cy + 3, Colour::LightGrey);
  s.line(lx - 71, cy - 3, lx - 71, cy + 3, Colour::LightGrey);
  s.paint(lx - 75, cy, Colour::Red, Colour::LightGrey);
  filledBox(s, lx - 71, cy - 2, lx - 90, cy + 2, Colour::Red);
}

// Grey block with five white exhaust slots.
void drawEngineBlock(Screen& s, float rx, float cy) {
  filledBox(s, rx, cy - 30, rx + 80, cy + 30, Colour::DarkGrey);
  filledBox(s, rx + 1, cy - 29, rx + 79, cy + 29, Colour::LightGrey);
  struct Slot {
    float top, bottom, paintY;
  };
  const Slot slots[] = {{-26, -20, -23}, {-16, -10, -13}, {-5, 5, 0}, {16, 10, 13}, {26, 20, 23}};
  for (const Slot& slot : slots) {
    boxOutline(s, rx + 80, cy + slot.top, rx + 20, cy + slot.bottom, Colour::DarkGrey);
    s.paint(rx + 60, cy + slot.paintY, Colour::White, Colour::DarkGrey);
  }
}

// One retro thruster: tube, round housing, nozzle line and two brackets.
void drawRetroThruster(Screen& s, float rx, float ty) {
  filledBox(s, rx, ty - 5, rx + 110, ty + 5, Colour::DarkGrey);
  filledBox(s, rx, ty - 4, rx + 110, ty + 4, Colour::LightGrey);
  const float cx = rx - 2;
  // Three fills in turn leave a solid grey disc with no outline of its own.
  for (int colour : {Colour::White, Colour::DarkGrey, Colour::LightGrey}) {
    s.circle(cx, ty, 16, colour);
    s.paint(cx, ty, colour);
  }
  s.circle(cx, ty, 16, Colour::DarkGrey, 0.3f, 2 * kPi - 0.3f);
  s.circle(cx, ty, 12, Colour::White, 0.75f * kPi, 0.75f * kPi + 0.2f);
  s.line(rx + 90, ty, rx + 120, ty, Colour::DarkGrey);
  filledBox(s, rx + 90, ty - 6, rx + 105, ty - 13, Colour::LightGrey);
  filledBox(s, rx + 90, ty + 6, rx + 105, ty + 13, Colour::LightGrey);
}

void drawRetros(Screen& s, float rx, float cy) {
  filledBox(s, rx + 20, cy - 31, rx + 60, cy - 45, Colour::DarkGrey);
  filledBox(s, rx + 20, cy + 31, rx + 60, cy + 45, Colour::DarkGrey);
  for (float offset : {0.0f, -45.0f, 45.0f}) drawRetroThruster(s, rx, cy + offset);
}

void drawTurret(Screen& s, float x, float ty) {
  s.circle(x + 4, ty, 7, Colour::DarkGrey);
  s.paint(x + 4, ty, Colour::LightGrey, Colour::DarkGrey);
  s.line(x - 3, ty, x - 15, ty, Colour::DarkGrey);
}

void drawCargoPod(Screen& s, float x, float y) {
  s.circleAspect(x, y, 40, Colour::LightGrey, 0.8f);
  s.circle(x - 40, y - 30, 70, Colour::LightGrey, kPi * 24.62f / 16, kPi * 31 / 16 + 0.07f);
  s.paint(x, y, Colour::White, Colour::LightGrey);
  s.paint(x + 10, y + 10, Colour::LightGrey);
}

void drawWeaponBase(Screen& s, float x, float y) {
  filledBox(s, x - 40, y - 12, x + 40, y + 12, Colour::LightGrey);
  boxOutline(s, x - 30, y - 30, x + 30, y + 30, Colour::LightGrey);
  filledBox(s, x - 29, y - 29, x + 29, y + 29, Colour::White);
}

void drawLaserPod(Screen& s, float x, float y) {
  drawWeaponBase(s, x, y);
  filledBox(s, x, y - 31, x + 8, y - 37, Colour::DarkGrey);
  drawTurret(s, x, y - 39);
  filledBox(s, x, y + 31, x + 8, y + 37, Colour::DarkGrey);
  for (float ty : {y + 39, y, y - 20, y + 20}) drawTurret(s, x, ty);
}

void drawMissilePod(Screen& s, float x, float y) {
  drawWeaponBase(s, x, y);
  filledBox(s, x - 7, y - 30, x + 7, y - 36, Colour::DarkGrey);
  filledBox(s, x - 20, y - 41, x + 17, y - 36, Colour::DarkGrey);
  filledBox(s, x - 19, y - 40, x + 16, y - 37, Colour::LightGrey);
  filledBox(s, x - 7, y + 30, x + 7, y + 36, Colour::DarkGrey);
  filledBox(s, x - 20, y + 41, x + 17, y + 36, Colour::DarkGrey);
  filledBox(s, x - 19, y + 40, x + 16, y + 37, Colour::LightGrey);
  filledBox(s, x - 20, y - 11, x + 17, y + 11, Colour::DarkGrey);
  filledBox(s, x - 19, y - 10, x + 16, y + 10, Colour::LightGrey);
}

}  // namespace

void drawPodPicture(Screen& screen, float x, float y, const std::string& kind) {
  if (kind == kCargoPod)
    drawCargoPod(screen, x, y);
  else if (kind == kLaserPod)
    drawLaserPod(screen, x, y);
  else if (kind == kMissilePod)
    drawMissilePod(screen, x, y);
  // Any other code ("-" for a lost pod) leaves the hull bare.
}

void drawShipPicture(Screen& screen, float n, const std::string& pod1, const std::string& pod2, const std::string& pod3,
                     const std::string& pod4, const std::string& retros, float control) {
  const float cy = kCentreY;
  const float half = 40 * n;
  const float lx = 320 - half;
  const float rx = 320 + half;
  filledBox(screen, lx, cy - 20, rx, cy + 20, Colour::DarkGrey);

  const std::string* pods[] = {&pod1, &pod2, &pod3, &pod4};
  for (int t = 1; t <= 4 && static_cast<float>(t) <= n; ++t) drawPodPicture(screen, lx + 80 * t - 40, cy, *pods[t - 1]);

  if (control == 0)
    drawHumanNose(screen, lx, cy);
  else if (control == 1)
    drawRobotNose(screen, lx, cy);

  drawEngineBlock(screen, rx, cy);
  if (retros == kRetrosFitted) drawRetros(screen, rx, cy);
}

void drawStarfield(Game& g) {
  static constexpr std::array<int, 3> kStarColours{Colour::LightGrey, Colour::DarkGrey, Colour::White};
  for (int i = 0; i < 300; ++i) {
    const int colour = kStarColours[static_cast<std::size_t>(g.screen.rndInt(3))];
    const int x = g.screen.rndInt(640);
    const int y = g.screen.rndInt(350);
    g.screen.pset(static_cast<float>(x), static_cast<float>(y), colour);
  }
}

void scatterWorldPictures(Game& g) {
  for (int i = 0; i < 70; ++i) {
    const int x = g.screen.rndInt(625);
    const int y = g.screen.rndInt(335);
    g.screen.putBlock(static_cast<float>(x), static_cast<float>(y), g.pictures.worldPicture, PutAction::Pset);
  }
}

}  // namespace vastaron
