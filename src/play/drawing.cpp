// The pictures drawn from lines and random dots: the large side view of a
// ship (nose on the left, hull with one picture per pod, engine block on the
// right, retro rockets at the engine end; only lines, boxes, circles, arcs and
// fills, drawn in a fixed order on the active page), the starfield and the
// scattered worlds. Each part of a ship is a table of strokes from its anchor.
#include "play/drawing.h"

#include <array>
#include <string>

#include "play/layout.h"
#include "play/strokes.h"
#include "rules/ship_rules.h"

namespace vastaron {

namespace {

constexpr float kPi = 3.1415927f;
constexpr int kGrey = Colour::LightGrey, kDark = Colour::DarkGrey, kWhite = Colour::White, kRed = Colour::Red;

// The noses, anchored where the hull begins, on its middle line.
// White half-ellipse with a red window.
constexpr Stroke kHumanNose[] = {
    arc({0, 0}, 80, kGrey, kPi / 2, 3 * kPi / 2, 0.25f),
    line({0, -20}, {0, 20}, kGrey),
    fill({-5, 0}, kWhite, kGrey),
    line({-40, -12}, {-63, -12}, kGrey),
    line({-40, -8}, {-75, -8}, kGrey),
    line({-40, -12}, {-40, -8}, kGrey),
    fill({-50, -10}, kRed, kGrey),
};

// A neck, a round white head with a grey lower part, and a red probe.
constexpr Stroke kRobotNose[] = {
    box({0, -6}, {-44, 6}, kGrey),
    filledBox({-1, -5}, {-44, 5}, kWhite),
    ellipse({-71, 0}, 29, kGrey),
    fill({-71, 0}, kWhite, kGrey),
    arc({-91, -20}, 45, kGrey, 3 * kPi / 2 - 0.09f, 2 * kPi - 0.2f),
    fill({-71, 15}, kGrey),
    line({-99, -3}, {-71, -3}, kGrey),
    line({-99, 3}, {-71, 3}, kGrey),
    line({-71, -3}, {-71, 3}, kGrey),
    fill({-75, 0}, kRed, kGrey),
    filledBox({-71, -2}, {-90, 2}, kRed),
};

// Anchored where the hull ends. Grey block with five white exhaust slots.
constexpr Stroke kEngineBlock[] = {
    // The block, edged in dark grey.
    filledBox({0, -30}, {80, 30}, kDark),
    filledBox({1, -29}, {79, 29}, kGrey),
    // The slots from top to bottom, each outlined and filled white.
    box({80, -26}, {20, -20}, kDark),
    fill({60, -23}, kWhite, kDark),
    box({80, -16}, {20, -10}, kDark),
    fill({60, -13}, kWhite, kDark),
    box({80, -5}, {20, 5}, kDark),
    fill({60, 0}, kWhite, kDark),
    box({80, 16}, {20, 10}, kDark),
    fill({60, 13}, kWhite, kDark),
    box({80, 26}, {20, 20}, kDark),
    fill({60, 23}, kWhite, kDark),
};

// One retro thruster: tube, round housing, nozzle line and two brackets.
constexpr Stroke kRetroThruster[] = {
    filledBox({0, -5}, {110, 5}, kDark),
    filledBox({0, -4}, {110, 4}, kGrey),
    // Three fills in turn leave a solid grey disc with no outline of its own.
    ellipse({-2, 0}, 16, kWhite),
    fill({-2, 0}, kWhite),
    ellipse({-2, 0}, 16, kDark),
    fill({-2, 0}, kDark),
    ellipse({-2, 0}, 16, kGrey),
    fill({-2, 0}, kGrey),
    arc({-2, 0}, 16, kDark, 0.3f, 2 * kPi - 0.3f),
    arc({-2, 0}, 12, kWhite, 0.75f * kPi, 0.75f * kPi + 0.2f),
    line({90, 0}, {120, 0}, kDark),
    filledBox({90, -6}, {105, -13}, kGrey),
    filledBox({90, 6}, {105, 13}, kGrey),
};

// Anchored where the hull ends: two struts and three thrusters.
constexpr Stroke kRetros[] = {
    // The struts above and below the engine block.
    filledBox({20, -31}, {60, -45}, kDark),
    filledBox({20, 31}, {60, 45}, kDark),
    // The thrusters: on the middle line, then above and below.
    part(kRetroThruster, {0, 0}),
    part(kRetroThruster, {0, -45}),
    part(kRetroThruster, {0, 45}),
};

// The pods, anchored at the middle of their place on the hull.
constexpr Stroke kCargoPodPicture[] = {
    ellipse({0, 0}, 40, kGrey, 0.8f),
    arc({-40, -30}, 70, kGrey, kPi * 24.62f / 16, kPi * 31 / 16 + 0.07f),
    fill({0, 0}, kWhite, kGrey),
    fill({10, 10}, kGrey),
};

constexpr Stroke kWeaponBase[] = {
    filledBox({-40, -12}, {40, 12}, kGrey),
    box({-30, -30}, {30, 30}, kGrey),
    filledBox({-29, -29}, {29, 29}, kWhite),
};

// A gun turret, anchored on its barrel's line.
constexpr Stroke kTurret[] = {
    ellipse({4, 0}, 7, kDark),
    fill({4, 0}, kGrey, kDark),
    line({-3, 0}, {-15, 0}, kDark),
};

constexpr Stroke kLaserPodPicture[] = {
    part(kWeaponBase),       filledBox({0, -31}, {8, -37}, kDark),
    part(kTurret, {0, -39}), filledBox({0, 31}, {8, 37}, kDark),
    part(kTurret, {0, 39}),  part(kTurret, {0, 0}),
    part(kTurret, {0, -20}), part(kTurret, {0, 20}),
};

constexpr Stroke kMissilePodPicture[] = {
    part(kWeaponBase),
    filledBox({-7, -30}, {7, -36}, kDark),
    filledBox({-20, -41}, {17, -36}, kDark),
    filledBox({-19, -40}, {16, -37}, kGrey),
    filledBox({-7, 30}, {7, 36}, kDark),
    filledBox({-20, 41}, {17, 36}, kDark),
    filledBox({-19, 40}, {16, 37}, kGrey),
    filledBox({-20, -11}, {17, 11}, kDark),
    filledBox({-19, -10}, {16, 10}, kGrey),
};

// The hull: 80 pixels per pod, centred on the page, 40 high.
constexpr float kPodPixels = 80;
constexpr float kHullHalfHeight = 20;

constexpr int kStars = 300;
constexpr std::array<int, 3> kStarColours{Colour::LightGrey, Colour::DarkGrey, Colour::White};
constexpr int kScatteredWorlds = 70;

}  // namespace

void drawPodPicture(Screen& screen, float x, float y, const std::string& kind) {
  if (kind == kCargoPod)
    drawStrokes(screen, kCargoPodPicture, x, y);
  else if (kind == kLaserPod)
    drawStrokes(screen, kLaserPodPicture, x, y);
  else if (kind == kMissilePod)
    drawStrokes(screen, kMissilePodPicture, x, y);
  // Any other code ("-" for a lost pod) leaves the hull bare.
}

void drawShipPicture(Screen& screen, float n, const std::string& pod1, const std::string& pod2, const std::string& pod3,
                     const std::string& pod4, const std::string& retros, float control) {
  const float cy = layout::kPageCentreY;
  const float half = kPodPixels / 2 * n;
  const float lx = layout::kPageCentreX - half;
  const float rx = layout::kPageCentreX + half;
  screen.line(lx, cy - kHullHalfHeight, rx, cy + kHullHalfHeight, Colour::DarkGrey, LineShape::FilledBox);

  const std::string* pods[] = {&pod1, &pod2, &pod3, &pod4};
  for (int t = 1; t <= 4 && static_cast<float>(t) <= n; ++t)
    drawPodPicture(screen, lx + kPodPixels * t - kPodPixels / 2, cy, *pods[t - 1]);

  if (control == 0)
    drawStrokes(screen, kHumanNose, lx, cy);
  else if (control == 1)
    drawStrokes(screen, kRobotNose, lx, cy);

  drawStrokes(screen, kEngineBlock, rx, cy);
  if (retros == kRetrosFitted) drawStrokes(screen, kRetros, rx, cy);
}

void drawStarfield(Game& g) {
  for (int i = 0; i < kStars; ++i) {
    const int colour = kStarColours[static_cast<std::size_t>(g.screen.rndInt(3))];
    const int x = g.screen.rndInt(kScreenWidth);
    const int y = g.screen.rndInt(kScreenHeight);
    g.screen.pset(static_cast<float>(x), static_cast<float>(y), colour);
  }
}

void scatterWorldPictures(Game& g) {
  // A margin at the right and the bottom keeps each 13 x 13 world on the page.
  constexpr int kMargin = 15;
  for (int i = 0; i < kScatteredWorlds; ++i) {
    const int x = g.screen.rndInt(kScreenWidth - kMargin);
    const int y = g.screen.rndInt(kScreenHeight - kMargin);
    g.screen.putBlock(static_cast<float>(x), static_cast<float>(y), g.pictures.worldPicture, PutAction::Pset);
  }
}

}  // namespace vastaron
