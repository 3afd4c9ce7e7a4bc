// A new StarPort for a player whose StarPort was destroyed: 100,000 credits
// in the old place, 150,000 in a place the player chooses.
#include "play/starport_replacement.h"

#include <cmath>
#include <variant>

#include "play/key_readers.h"
#include "play/port_menu.h"
#include "rules/prices.h"

namespace vastaron {

namespace {

constexpr float kNewPortArmor = 20;
constexpr float kMaxDistanceFromSpacePort = 60;

void printReplacementOffer(Game& g, const Player& owner) {
  Screen& s = g.screen;
  printTextThenNumber(g, "The new starbase will cost " + priceText(kRebuildPrice) + " credits, you have",
                      owner.credits);
  s.printText("It will be built in the location:", false);
  // Print form: a blank stands between the first number and the comma.
  s.printNumber(owner.portX, false);
  s.printText(",", false);
  s.printNumber(owner.portY, true);
  s.printText("(for a total of " + priceText(kRelocatePrice) + " credits, you can choose a new location)", true);
}

void buildStarPort(Game& g, Player& owner, float price) {
  g.screen.printText("Construction complete (we work quickly).", true);
  owner.portArmor = kNewPortArmor;
  owner.credits -= price;
  g.state.turnUsed = true;
}

}  // namespace

bool portLocationAllowed(const GameState& state, float x, float y) {
  // Mended: a place between cells is refused like the others. Ships stand only
  // on whole cells, so a StarPort built between them could never be docked at.
  if (x != std::floor(x) || y != std::floor(y)) return false;
  if (x == 0 && y == 0) return false;
  const Player& other = state.player[otherPlayer(state.currentPlayer)];
  if (x == other.portX && y == other.portY) return false;
  for (int w = 1; w <= kPlanets; ++w)
    if (x == state.planet[w].x && y == state.planet[w].y) return false;
  return std::sqrt(x * x + y * y) <= kMaxDistanceFromSpacePort;
}

void replaceStarPort(Game& g) {
  Screen& s = g.screen;
  Player& owner = g.state.currentPlayerRecord();
  if (owner.portArmor > 0) {
    s.printText("YOU STILL HAVE ONE!!!", true);
    waitKey(g);
    return;
  }
  // Intended: the offer and both questions come first; the credits are looked
  // at only after the second answer.
  printReplacementOffer(g, owner);
  s.printText("Do you want it? ", false);
  if (readYesNoKey(g, WaitPlace::ReplacePort) != yesNoKeys::Yes) return;
  s.printText("Do you want to pay the extra " + priceText(kRelocatePrice - kRebuildPrice) +
                  " credits to choose a new location? ",
              false);
  const bool relocate = readYesNoKey(g, WaitPlace::RelocatePort) == yesNoKeys::Yes;
  const float price = relocate ? kRelocatePrice : kRebuildPrice;
  if (owner.credits < price) {
    s.printText("YOU CAN'T AFFORD ONE!!!", true);
    waitKey(g);
    return;
  }
  if (relocate) {
    const PortLocation place = enterPortLocation(g);
    buildStarPort(g, owner, price);
    owner.portX = place.x;
    owner.portY = place.y;
  } else {
    buildStarPort(g, owner, price);
  }
  waitKey(g);
}

PortLocation enterPortLocation(Game& g) {
  Screen& s = g.screen;
  // There is no way back out: a refused place is simply asked for again.
  for (;;) {
    s.endLine();
    s.printText("Enter new location:  (in the format: #,#)", true);
    s.printText("(Note- must be within a distance of 60 from 0,0 and", true);
    s.printText("cannot be placed at a location containing a star or another base)", true);
    const std::vector<Item> items = s.inputLine("Location", {InputKind::Number, InputKind::Number},
                                                InputScreen::Scrolling, WaitPlace::PortLocation);
    if (items.size() < 2) continue;
    const float* x = std::get_if<float>(&items[0]);
    const float* y = std::get_if<float>(&items[1]);
    if (x == nullptr || y == nullptr) continue;
    // Used as entered, without rounding (only whole places pass the check).
    if (portLocationAllowed(g.state, *x, *y)) return {*x, *y};
  }
}

}  // namespace vastaron
