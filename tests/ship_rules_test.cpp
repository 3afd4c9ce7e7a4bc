/*
 * Pins down the ship rules as exact values: the type name a set of pods earns, a ship's weight,
 * cost and speed, and which fleet slot is free. Ships are built from short lists of pod codes, L
 * for a laser, M for a missile, C for cargo and - for a lost pod, and the results are compared
 * with tables of expected values. Codes in positions beyond the pod count play no part in these
 * results. Unlike the naming function, countPods also changes the ship it is given, by turning an
 * empty code in a fitted position into a lost pod.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "rules/ship_rules.h"
#include "state/game_state.h"

namespace vastaron {
namespace {

// The list starts at index 0 but the ship's positions start at 1, so pods[0] lands in pod[1]. The
// pod count is the length of the list; tests that need codes beyond the count change podCount or
// the pod entries afterwards.
Ship makeShip(std::vector<std::string> pods, std::string retros = "-", float control = 0, float cargo = 0) {
  Ship s;
  s.podCount = static_cast<float>(pods.size());
  for (std::size_t k = 0; k < pods.size(); ++k) s.pod[k + 1] = pods[k];
  s.retros = std::move(retros);
  s.control = control;
  s.cargo = cargo;
  return s;
}

// Takes at most four codes, the size of the local array. Positions the list does not reach are
// passed as empty strings, which does no harm because they lie beyond the pod count.
std::string typeOf(const std::vector<std::string>& pods) {
  std::string p[4];
  for (std::size_t k = 0; k < pods.size(); ++k) p[k] = pods[k];
  return shipTypeName(static_cast<float>(pods.size()), p[0], p[1], p[2], p[3]);
}

std::string swapWeapons(std::string code) {
  if (code == "L") return "M";
  if (code == "M") return "L";
  return code;
}

struct TypeCase {
  std::vector<std::string> pods;
  std::string name;
};

TEST(ShipRulesTypeName, EveryRowOfTheTable) {
  const std::vector<TypeCase> cases = {
      {{}, "Scout"},
      {{"L"}, "Destroyer"},
      {{"M", "L"}, "Frigate"},
      {{"L", "L", "M"}, "War Cruiser"},
      {{"L", "M", "L", "M"}, "Battleship"},
      {{"C"}, "Light Transport"},
      {{"C", "C"}, "Cargo Transport"},
      {{"C", "C", "C"}, "Freighter"},
      {{"C", "C", "C", "C"}, "Heavy Freighter"},
      {{"C", "M", "C", "C"}, "Armed Freighter"},
      {{"L", "C", "M", "M"}, "Carrier Battleship"},
      {{"C", "L"}, "Ordanance Ship"},
      {{"C", "M", "C"}, "War Transport"},
      {{"L", "M", "C"}, "Escort"},
      {{"C", "L", "C", "M"}, "Freighter Escort"},
  };
  for (const TypeCase& c : cases) {
    EXPECT_EQ(typeOf(c.pods), c.name) << c.pods.size() << " pods";
    // Lasers and missiles are interchangeable, position by position.
    for (std::size_t k = 0; k < c.pods.size(); ++k) {
      std::vector<std::string> swapped = c.pods;
      swapped[k] = swapWeapons(swapped[k]);
      EXPECT_EQ(typeOf(swapped), c.name) << "position " << k + 1 << " swapped";
    }
  }
}

TEST(ShipRulesTypeName, EscortInEveryOrderOfPositions) {
  const std::vector<std::vector<std::string>> orders = {{"L", "M", "C"}, {"L", "C", "M"}, {"M", "L", "C"},
                                                        {"M", "C", "L"}, {"C", "L", "M"}, {"C", "M", "L"}};
  for (const auto& pods : orders) EXPECT_EQ(typeOf(pods), "Escort");
}

// A mix is the number of pods together with how many of them carry cargo. That makes 1 + 2 + 3 + 4
// + 5 = 15 mixes for zero to four pods, one for each row of the table above.
TEST(ShipRulesTypeName, EveryWorkingMixHasANameAndEachMixItsOwn) {
  // All 1 + 3 + 9 + 27 + 81 sequences of working pods.
  std::vector<std::vector<std::string>> all = {{}};
  // The list grows while it is walked: each sequence shorter than four adds three longer ones at
  // the end, and the loop reaches those later. It goes by index, and copies the entry before
  // push_back, because growing the vector can move its elements and would invalidate iterators and
  // references.
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].size() < 4)
      for (const char* code : {"L", "M", "C"}) {
        auto next = all[i];
        next.push_back(code);
        all.push_back(next);
      }
  ASSERT_EQ(all.size(), 121u);
  for (const auto& a : all) {
    EXPECT_FALSE(typeOf(a).empty()) << a.size() << " pods";
    for (const auto& b : all) {
      int ca = 0, cb = 0;
      for (const auto& c : a) ca += c == "C";
      for (const auto& c : b) cb += c == "C";
      // Order and the split between lasers and missiles are left out on purpose: L M C and C L L
      // must share a name, while L M and L C must not.
      const bool sameMix = a.size() == b.size() && ca == cb;
      EXPECT_EQ(typeOf(a) == typeOf(b), sameMix);
    }
  }
}

TEST(ShipRulesTypeName, BrokenOrForeignCodesGiveNoName) {
  EXPECT_EQ(typeOf({"L", "-"}), "");
  EXPECT_EQ(typeOf({"-"}), "");
  EXPECT_EQ(typeOf({"C", "C", "C", "X"}), "");
  EXPECT_EQ(typeOf({"l"}), "");  // codes are upper case only
  EXPECT_EQ(typeOf({"L", ""}), "");
}

TEST(ShipRulesTypeName, CodesBeyondThePodCountAreIgnored) {
  EXPECT_EQ(shipTypeName(1, "L", "C", "C", "C"), "Destroyer");
  EXPECT_EQ(shipTypeName(0, "L", "M", "-", "X"), "Scout");
  const Ship s = [] {
    Ship s = makeShip({"C", "L"});
    s.pod[3] = "-";
    s.pod[4] = "M";
    return s;
  }();
  EXPECT_EQ(shipTypeName(s), "Ordanance Ship");
}

// Empty codes in fitted positions give no name and stay empty here, whereas countPods would
// replace them in the ship.
TEST(ShipRulesTypeName, ChangesNothing) {
  std::string a = "L", b = "", c = "C", d = "";
  EXPECT_EQ(shipTypeName(4, a, b, c, d), "");
  EXPECT_EQ(b, "");
  EXPECT_EQ(d, "");
}

struct WorkedValue {
  std::vector<std::string> pods;
  std::string retros;
  float control;
  std::string name;
  float dry, full, cost, speed;
};

// The values add up pod by pod from the bare Scout: a laser or missile adds 15 to both weights, a
// cargo pod adds 5 dry and 20 full, and each pod takes 1 off the speed. For the Escort with retros
// and Robot control the dry weight is 15 + 15 + 15 + 5 + 2 - 1 = 51, the cost is 4500 + 3000 +
// 3500 + 2000 + 1500 + 5000 = 19500 and the speed is 9 - 3 + 1 = 7.
TEST(ShipRulesValues, WorkedValuesWithRetrosAndRobotControl) {
  const std::vector<WorkedValue> cases = {
      {{}, "-", 0, "Scout", 15, 15, 4500, 9},
      {{"L"}, "-", 0, "Destroyer", 30, 30, 7500, 8},
      {{"C"}, "-", 0, "Light Transport", 20, 35, 6500, 8},
      {{"L", "M", "L", "M"}, "-", 0, "Battleship", 75, 75, 17500, 5},
      {{"C", "C", "C", "C"}, "-", 0, "Heavy Freighter", 35, 95, 12500, 5},
      {{"M"}, "-", 0, "Destroyer", 30, 30, 8000, 8},
      // Retros: +2 on both weights, +1500.
      {{}, "R", 0, "Scout", 17, 17, 6000, 9},
      {{"C"}, "R", 0, "Light Transport", 22, 37, 8000, 8},
      // Robot control: -1 on both weights, +5000, +1 speed.
      {{}, "-", 1, "Scout", 14, 14, 9500, 10},
      {{"C", "C", "C", "C"}, "-", 1, "Heavy Freighter", 34, 94, 17500, 6},
      {{"L", "M", "C"}, "R", 1, "Escort", 51, 66, 19500, 7},
      // Only exactly "R" counts as retros.
      {{"L"}, "r", 0, "Destroyer", 30, 30, 7500, 8},
      {{"L"}, "", 0, "Destroyer", 30, 30, 7500, 8},
  };
  for (const WorkedValue& c : cases) {
    Ship s = makeShip(c.pods, c.retros, c.control);
    SCOPED_TRACE(c.name + " retros '" + c.retros + "' control " + std::to_string(c.control));
    EXPECT_EQ(shipTypeName(s), c.name);
    const ShipWeight w = shipWeight(s);
    EXPECT_EQ(w.dryWeight, c.dry);
    EXPECT_EQ(w.fullWeight, c.full);
    EXPECT_EQ(shipCost(s), c.cost);
    EXPECT_EQ(shipSpeed(s), c.speed);
    EXPECT_EQ(fullArmor(s.podCount), 2.0f * static_cast<float>(c.pods.size()) + 4);
  }
}

// The lost pod still takes 1 off the speed, 9 - 2 = 7, but adds neither weight nor cost, so those
// match a ship with one laser.
TEST(ShipRulesValues, LostPodCountsForSpeedButNotForWeight) {
  Ship s = makeShip({"L", "-"});
  EXPECT_EQ(shipTypeName(s), "");
  EXPECT_EQ(shipWeight(s).dryWeight, 30);
  EXPECT_EQ(shipSpeed(s), 7);
  EXPECT_EQ(shipCost(s), 7500);
  const PodTally t = countPods(s);
  EXPECT_EQ(t.fitted, 2);
  EXPECT_EQ(t.lasers, 1);
  EXPECT_EQ(t.missiles + t.cargoPods, 0);
}

TEST(ShipRulesValues, CodesBeyondThePodCountChangeNothing) {
  Ship s = makeShip({"L"});
  s.pod[2] = s.pod[3] = s.pod[4] = "C";
  const PodTally t = countPods(s);
  EXPECT_EQ(t.cargoPods, 0);
  EXPECT_EQ(t.lasers, 1);
  EXPECT_EQ(shipWeight(s).fullWeight, 30);
  EXPECT_EQ(shipCost(s), 7500);
  EXPECT_EQ(shipSpeed(s), 8);
}

struct CargoCase {
  std::vector<std::string> pods;
  float control;
  float cargo;
  float speed;
  float dry;
};

// Cargo adds 1 to the dry weight per whole hundred, and going over 750 per cargo pod costs 1 speed
// however large the excess. Four cargo pods with 3001 aboard weigh 15 + 20 + 30 = 65 dry and fly
// at 9 - 4 - 1 = 4.
TEST(ShipRulesValues, CargoSlowsAndWeighs) {
  const std::vector<CargoCase> cases = {
      {{"C"}, 0, 750, 8, 27},  // exactly 750 per pod: no loss
      {{"C"}, 0, 751, 7, 27},  // one ton more: overloaded
      {{"C", "C"}, 0, 1500, 7, 40},
      {{"C", "C"}, 0, 1501, 6, 40},
      {{"L"}, 0, 1, 7, 30},  // any cargo without a cargo pod
      {{"L"}, 1, 1, 8, 29},  // ... also for a Robot
      {{}, 0, 1, 8, 15},
      {{"C"}, 0, 99, 8, 20},
      {{"C"}, 0, 199, 8, 21},  // whole hundreds only
      {{"C"}, 0, 200, 8, 22},
      {{"C", "C", "C", "C"}, 0, 3001, 4, 65},  // the slowest ship
  };
  for (const CargoCase& c : cases) {
    Ship s = makeShip(c.pods, "-", c.control, c.cargo);
    SCOPED_TRACE(std::to_string(c.pods.size()) + " pods, cargo " + std::to_string(c.cargo));
    EXPECT_EQ(shipSpeed(s), c.speed);
    const ShipWeight w = shipWeight(s);
    EXPECT_EQ(w.dryWeight, c.dry);
    int cargoPods = 0;
    for (const auto& p : c.pods) cargoPods += p == "C";
    // The full weight adds 15 per cargo pod to a dry weight that already includes the cargo
    // carried, so it rises with the load too.
    EXPECT_EQ(w.fullWeight, c.dry + 15 * cargoPods);
  }
}

TEST(ShipRulesTally, CountsFittedPodsAndMendsEmptyCodes) {
  Ship s = makeShip({"M", "", "C", "M"}, "R");
  s.podCount = 3;
  const PodTally t = countPods(s);
  EXPECT_EQ(t.fitted, 3);
  EXPECT_EQ(t.missiles, 1);
  EXPECT_EQ(t.lasers, 0);
  EXPECT_EQ(t.cargoPods, 1);
  EXPECT_EQ(t.retrosFitted, 1);
  EXPECT_EQ(t.weaponPods(), 1);
  EXPECT_EQ(s.pod[2], "-");  // an empty fitted code becomes a lost pod
  EXPECT_EQ(s.pod[4], "M");

  Ship beyond = makeShip({"L", "", "", ""});
  beyond.podCount = 1;
  countPods(beyond);
  EXPECT_EQ(beyond.pod[2], "");  // not fitted: left alone
}

TEST(ShipRulesTally, NoPodsTouchesNothing) {
  Ship s;
  s.pod[1] = "";
  s.pod[2] = "L";
  s.retros = "-";
  const PodTally t = countPods(s);
  EXPECT_EQ(t.fitted, 0);
  EXPECT_EQ(t.lasers + t.missiles + t.cargoPods + t.retrosFitted, 0);
  EXPECT_EQ(s.pod[1], "");
  EXPECT_EQ(s.pod[2], "L");
}

// Pod counts a hand-edited save may hold: the four stored positions at most
// are counted, and a count no int can hold is kept in the tally as 0.
TEST(ShipRulesTally, PodCountsFromAnEditedSave) {
  struct Case {
    float podCount;
    int fitted, positions;
  };
  // The tally's fitted count and the positions examined can differ: 7 is kept as 7 though four
  // positions are read, while 1e30 is kept as 0 and still reads all four.
  const Case cases[] = {
      {7, 7, 4}, {2.5f, 2, 2}, {1e30f, 0, 4}, {-1e30f, 0, 0}, {std::numeric_limits<float>::quiet_NaN(), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.podCount);
    Ship s = makeShip({"L", "", "C", "M"});
    s.podCount = c.podCount;
    const PodTally t = countPods(s);
    EXPECT_EQ(t.fitted, c.fitted);
    EXPECT_EQ(fittedPositions(c.podCount), c.positions);
    // Position 2 is empty and becomes a lost pod, which no kind counts. Four positions therefore
    // tally 3 pods and two tally 1, while with none examined the sum is 0 and the empty code
    // stays.
    EXPECT_EQ(t.lasers + t.missiles + t.cargoPods, c.positions < 2 ? c.positions : c.positions - 1);
    EXPECT_EQ(s.pod[2], c.positions >= 2 ? "-" : "");
  }
}

// Slots are numbered from 1, which leaves 0 free to mean that the fleet is full. Slot 7 is freed
// after 30 and before 12, so the answer 7 shows that the lowest number counts, not the order of
// freeing.
TEST(ShipRulesFreeSlot, LowestEmptySlotOfThatPlayer) {
  GameState st;
  st.maxShips = kMaxShips;
  EXPECT_EQ(findFreeSlot(st, 1), 1);  // all empty

  for (int s = 1; s <= kMaxShips; ++s) st.ship[1][s].active = 1;
  EXPECT_EQ(findFreeSlot(st, 1), 0);  // all active
  EXPECT_EQ(findFreeSlot(st, 2), 1);  // the other fleet is its own

  st.ship[1][30].active = 0;
  EXPECT_EQ(findFreeSlot(st, 1), 30);
  st.ship[1][7].active = 0;
  st.ship[1][12].active = 0;
  EXPECT_EQ(findFreeSlot(st, 1), 7);
}

}  // namespace
}  // namespace vastaron
