// The pieces every port and planet screen shares: reading keys, the exit
// steps, armor repair and retro rockets.
#include "play/port_menu.h"

#include "play/key_readers.h"
#include "rules/ship_rules.h"
#include "screen/number_form.h"
#include "screen/strings.h"

namespace vastaron {

void finishVisit(Game& g, const std::string& lastKey) {
  if (g.state.turnUsed) {
    g.screen.printText("Press any key to continue...", true);
    waitKey(g);
  }
  // Intended: leaving with Q always spends the ship's action, even when
  // nothing was bought. Only C hands the turn back.
  if (lastKey == portKeys::Done) g.state.turnUsed = true;
}

void echoMenuKey(Game& g, const std::string& key) {
  g.screen.printText(key, true);
  g.screen.endLine();
}

void printTextThenNumber(Game& g, const std::string& text, float x) {
  g.screen.printText(text, false);
  g.screen.printNumber(x, true);
}

bool visitLoopEnds(const Game& g, const std::string& key) {
  return g.state.turnUsed || key == portKeys::Done || key == portKeys::Cancel;
}

namespace {

// One answer to "How many will you repair": the refusals it earns, and
// whether it is taken. Written so that a value that is not a number is never
// taken.
bool repairCountAccepted(Game& g, float n, float need, float price, float credits) {
  if (n > need) g.screen.printText("YOU CAN'T DO THAT!!!", true);
  if (n * price > credits) g.screen.printText("YOU CAN'T AFFORD THAT!!!", true);
  // A negative count is asked again without a message.
  return n >= 0 && n <= need && n * price <= credits;
}

}  // namespace

void repairShip(Game& g, float pricePerPoint) {
  Ship& ship = g.state.currentShipRecord();
  Player& owner = g.state.currentPlayerRecord();
  const float full = fullArmor(ship.podCount);
  if (ship.armor == full) {
    g.screen.printText("YOU DON'T NEED REPAIRS!!!", true);
    waitKey(g);
    return;
  }
  // Armor above the maximum: nothing to do, and nothing is said.
  if (!(ship.armor < full)) return;

  float count = 0;
  for (;;) {
    const float need = full - ship.armor;
    // Intended: the action is spent as soon as the questions start, so even
    // an answer of 0 ends the visit.
    g.state.turnUsed = true;
    g.screen.printText("The ship needs", false);
    g.screen.printNumber(need, false);
    g.screen.printText("points of armor.", true);
    g.screen.printText("Each point will cost" + formatNumber(pricePerPoint) + ".", true);
    count = g.screen.inputNumber("How many will you repair", InputScreen::Scrolling, WaitPlace::RepairCount);
    if (repairCountAccepted(g, count, need, pricePerPoint, owner.credits)) break;
  }
  // Intended: the count is used as entered, so a fraction is repaired as
  // typed, and 0 repairs nothing and costs nothing.
  g.screen.printText("Done..", true);
  ship.armor += count;
  owner.credits -= count * pricePerPoint;
}

void buyRetros(Game& g, float price, const std::string& priceLine) {
  Ship& ship = g.state.currentShipRecord();
  Player& owner = g.state.currentPlayerRecord();
  bool refused = false;
  if (owner.credits < price) {
    g.screen.printText("YOU CAN'T AFFORD THAT!!!", true);
    refused = true;
  }
  if (ship.retros == kRetrosFitted) {
    g.screen.printText("YOU ALREADY HAVE THEM!!!", true);
    refused = true;
  }
  if (refused) {
    waitKey(g);
    return;
  }
  printTextThenNumber(g, priceLine, owner.credits);
  g.screen.printText("Are you sure you want them? ", false);
  if (readYesNoKey(g, WaitPlace::BuyRetros) == yesNoKeys::Yes) {
    ship.retros = kRetrosFitted;
    owner.credits -= price;
    g.screen.printText("Retros installed..", true);
    waitKey(g);
  }
}

}  // namespace vastaron
