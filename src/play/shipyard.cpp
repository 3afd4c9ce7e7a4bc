// The shipyard: a full-screen editor in which the player designs a ship pod by
// pod, names it and buys it. Each purchase starts the next design at once; the
// visit ends on Q or when the fleet has no empty slot left.
#include "play/shipyard.h"

#include <string>

#include "play/drawing.h"
#include "play/key_readers.h"
#include "play/layout.h"
#include "rules/ship_names.h"
#include "rules/ship_rules.h"
#include "screen/number_form.h"
#include "screen/strings.h"

namespace vastaron {

namespace {

constexpr int kMaxPods = 4;
constexpr std::size_t kMaxNameLength = 25;  // "S.S. " and at most 20 typed characters

enum class DesignEnd { Bought, Quit };

struct Visit {
  Game& g;
  int player;
  Ship& ship;
  bool redraw = true;
};

void printAt(Screen& s, int row, int column, const std::string& text, bool endLine) {
  s.locate(row, column);
  s.printText(text, endLine);
}

bool isUnnamed(const std::string& name) { return name.empty() || name == " "; }

// A fresh design in an empty slot. The old pod codes and name stay: the design
// starts with whatever name the slot last held (intended).
void startDesign(Screen& s, Ship& ship) {
  ship.control = 0;
  ship.podCount = 0;
  ship.retros = kNoRetros;
  ship.cargo = 0;
  ship.cargoValue = 0;
  s.clearScreen();
}

void printDesignScreen(Visit& v) {
  Screen& s = v.g.screen;
  Ship& ship = v.ship;
  const Player& owner = v.g.state.player[v.player];
  printAt(s, 1, 1, blanks(80), false);
  printAt(s, 1, 4, "1-Add pod   2-Delete pod   3-Set name   4-Delete all pods   5-Buy   6-Misc", true);
  printAt(s, 2, 28, "Q=Quit space station stuff", true);
  printAt(s, 24, 1, "Ship type: " + ship.typeName + blanks(16), false);
  printAt(s, 25, 1, "Ship name: " + ship.name + blanks(16), false);
  const ShipWeight weight = shipWeight(ship);
  printAt(s, 24, 40, "Dry weight: " + formatNumber(weight.dryWeight) + ",000 Tons  ", false);
  printAt(s, 25, 40, "weight (full): " + formatNumber(weight.fullWeight) + ",000 Tons  ", false);
  printAt(s, 19, 1, std::string("Control: ") + (ship.control == 1 ? "Robot" : "Human"), true);
  printAt(s, 20, 1, "Cost:", false);
  s.printNumber(shipCost(ship));
  s.printText("credits     ", true);
  printAt(s, 20, 40, "Speed: " + formatNumber(shipSpeed(ship)) + " ly/week   ", true);
  printAt(s, 5, 1, "Credits:", false);
  s.printNumber(owner.credits, true);
  printAt(s, 5, 60, "StarPort Armor:" + formatNumber(owner.portArmor), true);
  printAt(s, 4, 24, "Welcome to your StarPort, Player", false);
  s.printNumber(static_cast<float>(v.player), true);
}

void addPod(Visit& v) {
  Screen& s = v.g.screen;
  printAt(s, 1, 1, blanks(80), false);
  printAt(s, 1, 20, "1-Laser pod   2-Missile pod   3-Cargo pod", true);
  v.redraw = true;
  const std::string key = readKeyFrom(v.g, WaitPlace::PodKind);
  v.ship.podCount += 1;
  v.ship.pod[static_cast<int>(v.ship.podCount)] = key == podKeys::Laser     ? kLaserPod
                                                  : key == podKeys::Missile ? kMissilePod
                                                                            : kCargoPod;
}

void christen(Visit& v) {
  Screen& s = v.g.screen;
  Ship& ship = v.ship;
  do {
    printAt(s, 22, 1, "You must now christen the ship...", true);
    printAt(s, 23, 1, blanks(80), false);
    s.locate(23, 1);
    ship.name = s.inputString("What name do you wish to give it", InputScreen::Fixed, WaitPlace::ShipName);
    ship.name = isUnnamed(ship.name) ? randomShipName(v.g) : "S.S. " + ship.name;
  } while (ship.name.size() > kMaxNameLength);
  printAt(s, 22, 1, blanks(80), true);
  s.printText(blanks(80), false);
}

// True when the ship was bought.
bool buy(Visit& v) {
  Screen& s = v.g.screen;
  Ship& ship = v.ship;
  Player& owner = v.g.state.player[v.player];
  const float cost = shipCost(ship);
  if (owner.credits < cost) {
    printAt(s, 3, 33, "Not enough funds", true);
    s.beep();
    waitKey(v.g);
    printAt(s, 3, 31, blanks(20), true);
    return false;
  }
  ship.x = owner.portX;
  ship.y = owner.portY;
  ship.active = 1;
  ship.armor = fullArmor(ship.podCount);
  printAt(s, 3, 31, "Ship added to fleet.", true);
  if (isUnnamed(ship.name)) ship.name = randomShipName(v.g);
  owner.credits -= cost;
  waitKey(v.g);
  printAt(s, 3, 31, blanks(20), true);
  return true;
}

void misc(Visit& v) {
  Screen& s = v.g.screen;
  printAt(s, 1, 1, blanks(80), false);
  printAt(s, 1, 16, "1-Toggle Retros   2-Toggle Control Type  3-Cancel", true);
  const std::string key = readKeyFrom(v.g, WaitPlace::ShipyardMisc);
  if (key != miscKeys::Cancel) v.redraw = true;
  if (key == miscKeys::ToggleRetros) v.ship.retros = v.ship.retros == kRetrosFitted ? kNoRetros : kRetrosFitted;
  if (key == miscKeys::ToggleControl) v.ship.control = 1 - v.ship.control;
}

DesignEnd editDesign(Visit& v) {
  Screen& s = v.g.screen;
  for (;;) {
    if (v.redraw) {
      redrawShipPicture(s, v.ship);
      v.redraw = false;
    }
    printDesignScreen(v);
    const std::string key = readKeyFrom(v.g, WaitPlace::ShipyardMenu);
    if (key == shipyardKeys::AddPod && v.ship.podCount < kMaxPods) addPod(v);
    if (key == shipyardKeys::DeletePod && v.ship.podCount > 0) {
      v.ship.podCount -= 1;
      v.redraw = true;
    }
    if (key == shipyardKeys::SetName) christen(v);  // the picture does not change
    if (key == shipyardKeys::DeleteAllPods && v.ship.podCount > 0) {
      v.redraw = true;
      v.ship.podCount = 0;
    }
    if (key == shipyardKeys::Buy && buy(v)) return DesignEnd::Bought;
    if (key == shipyardKeys::Misc) misc(v);
    // Intended: quitting leaves the unbought design (pods, name) in its
    // still-empty slot, where the next design starts from its name.
    if (key == shipyardKeys::Quit) return DesignEnd::Quit;
  }
}

// Printed at the text cursor over whatever the screen shows, without clearing
// or positioning (intended: just below the message line after a purchase).
void reportNoRoom(Game& g) {
  g.screen.printText("Sorry, no more room for any ships...", true);
  g.screen.printText("press a key to continue...", true);
  waitKey(g);
}

}  // namespace

void redrawShipPicture(Screen& s, Ship& ship) {
  s.copyPage(0, 1);
  s.setPages(1, 0);
  s.line(0, layout::kShipBandTop, kScreenWidth, layout::kShipBandBottom, Colour::Black, LineShape::FilledBox);
  countPods(ship);
  ship.typeName = shipTypeName(ship);
  drawShipPicture(s, ship.podCount, ship.pod[1], ship.pod[2], ship.pod[3], ship.pod[4], ship.retros, ship.control);
  s.copyPage(1, 0);
  s.setPages(0, 0);
}

void runShipyard(Game& g, int player) {
  if (player < 1 || player > kPlayers) return;
  for (;;) {
    if (g.state.player[player].portArmor <= 0) return;
    const int slot = findFreeSlot(g.state, player);
    if (slot == 0) {
      reportNoRoom(g);
      return;
    }
    Ship& ship = g.state.ship[player][slot];
    startDesign(g.screen, ship);
    Visit visit{g, player, ship};
    if (editDesign(visit) == DesignEnd::Quit) return;
  }
}

}  // namespace vastaron
