// One ship's turn: the map view around the ship, its status panel, the action
// menu and the dispatch of the chosen action.
#include "flow/ship_turn.h"

#include "play/combat.h"
#include "play/key_readers.h"
#include "play/layout.h"
#include "play/map_view.h"
#include "play/movement.h"
#include "play/panel.h"
#include "play/planet_landing.h"
#include "play/retros_jettison.h"
#include "play/space_port.h"
#include "play/starport_docking.h"
#include "rules/ship_rules.h"
#include "screen/number_form.h"
#include "screen/strings.h"

namespace vastaron {
namespace {

// Rows 2 to 16 of the panel: who, which ship, and what it carries.
void printShipStatus(Game& g) {
  GameState& s = g.state;
  g.screen.locate(layout::kPanelStatusRow, 1);
  printPanelLine(g, "Player" + formatNumber(s.currentPlayer));
  for (const std::string& line : shipStatusLines(s)) printPanelLine(g, line);
  printPanelLine(g, "");
  printPanelLine(g, copies(36, characterOf(196)));
}

void printActionMenu(Game& g) {
  printPanelLine(g, "0-SKIP");
  printPanelLine(g, "1-FIRE RETROS (If you have them)");
  printPanelLine(g, "2-MOVE");
  printPanelLine(g, "3-ATTACK");
  printPanelLine(g, "4-JETTISON CARGO");
}

void printPlaceLine(Game& g) {
  switch (g.state.placeKind) {
    case PlaceKind::OwnStarPort: printPanelLine(g, "5-DOCK AT STARPORT"); break;
    case PlaceKind::Planet: printPanelLine(g, "5-LAND ON PLANET"); break;
    case PlaceKind::SpacePort: printPanelLine(g, "5-DOCK AT GALACTIC SPACE PORT"); break;
    default: break;
  }
}

void visitPlace(Game& g) {
  switch (g.state.placeKind) {
    case PlaceKind::OwnStarPort: visitStarPort(g); break;
    case PlaceKind::Planet: landOnPlanet(g); break;
    case PlaceKind::SpacePort: visitSpacePort(g); break;
    default: break;
  }
}

// Carries out one menu choice; true when the panel is to be drawn again.
bool dispatchAction(Game& g, const std::string& key) {
  GameState& s = g.state;
  if (key == actionKeys::Skip) {
    s.turnUsed = true;
    return false;
  }
  if (key == actionKeys::FireRetros) {
    // Without retro rockets the key does nothing, not even a redraw.
    if (s.currentShipRecord().retros != kRetrosFitted) return false;
    fireRetros(g);
    return true;
  }
  if (key == actionKeys::Move) {
    s.turnUsed = true;
    moveShip(g);
    return !s.turnUsed;
  }
  if (key == actionKeys::Attack) {
    s.turnUsed = true;
    attack(g);
    return !s.turnUsed;
  }
  if (key == actionKeys::Jettison) {
    jettisonCargo(g);
    return true;
  }
  if (key == actionKeys::Visit) {
    s.turnUsed = false;
    visitPlace(g);
    return !s.turnUsed;
  }
  return false;
}

}  // namespace

void workOutPlace(Game& g) {
  GameState& s = g.state;
  const Ship& ship = s.currentShipRecord();
  const Player& owner = s.currentPlayerRecord();
  s.placeKind = PlaceKind::None;
  for (int w = 1; w <= kPlanets; ++w)
    if (s.planet[w].x == ship.x && s.planet[w].y == ship.y) {
      s.placeKind = PlaceKind::Planet;
      s.placePlanet = w;
    }
  if (owner.portX == ship.x && owner.portY == ship.y) s.placeKind = PlaceKind::OwnStarPort;
  if (ship.x == 0 && ship.y == 0) s.placeKind = PlaceKind::SpacePort;
  // A destroyed own StarPort offers nothing, even when a planet shares its spot.
  if (s.placeKind == PlaceKind::OwnStarPort && owner.portArmor <= 0) s.placeKind = PlaceKind::None;
}

void drawShipPanel(Game& g) {
  GameState& s = g.state;
  const Ship& ship = s.currentShipRecord();
  s.shipTurnActive = true;
  s.viewX = ship.x;
  s.viewY = ship.y;
  drawMapView(g);
  // A yellow mark around the ship's own cell in the middle of the window.
  g.screen.line(layout::cellBoxStart(0), layout::cellBoxStart(0), layout::cellBoxEnd(0), layout::cellBoxEnd(0),
                Colour::Yellow, LineShape::Box);
  printShipStatus(g);
  // The panel's right edge once more, after its lines.
  g.screen.line(layout::kPanelRight, layout::kPanelTop, layout::kPanelRight, layout::kPanelBottom,
                playerColour(s.currentPlayer));
  printActionMenu(g);
  workOutPlace(g);
  printPlaceLine(g);
  s.turnUsed = false;
}

void showShipTurn(Game& g) {
  GameState& s = g.state;
  drawShipPanel(g);
  for (;;) {
    std::string key = readActionKey(g);
    s.mapCursor = MapOffset{};
    bool redraw = dispatchAction(g, key);
    if (s.turnUsed) return;
    if (redraw) drawShipPanel(g);
  }
}

}  // namespace vastaron
