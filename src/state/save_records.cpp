// The persistent game state as the 317 records of a save file, and the
// ranges a restored game is held to.
#include "state/save_records.h"

#include <cmath>
#include <string_view>

namespace vastaron {
namespace {

// Calls record(fields...) once per record, in file order. Writing and reading
// both walk this one list, so the two can never disagree on the order.
template <class State, class Record>
void forEachRecord(State& s, Record&& record) {
  for (int p = 1; p <= kPlayers; ++p) {
    auto& pl = s.player[p];
    record(pl.portX, pl.portY, pl.credits, pl.portArmor, s.warperX, s.warperY);
    for (int slot = 1; slot <= kMaxShips; ++slot) {
      auto& sh = s.ship[p][slot];
      record(sh.x, sh.y, sh.podCount, sh.armor, sh.control, sh.retros, sh.typeName, sh.name, sh.cargo, sh.active,
             sh.cargoValue);
      for (int k = 1; k <= kPodPositions; ++k) record(sh.pod[k]);
    }
  }
  for (int w = 1; w <= kPlanets; ++w) {
    auto& pl = s.planet[w];
    record(pl.x, pl.y, pl.mines, pl.robots, pl.minerals);
  }
  for (int b = 1; b <= kBlackHoles; ++b) record(s.blackHole[b].x, s.blackHole[b].y);
}

int readItem(SequentialFiles& files, float& field) { return files.readNumber(field); }
int readItem(SequentialFiles& files, std::string& field) { return files.readString(field); }

// ---- what play can leave in each saved field --------------------------------
//
// A slot holding anything else was not written by the game, or was damaged
// since, and is refused whole: such values are what trap a prompt or turn
// every sum into "not a number". The ranges are wide where play has no
// fixed end (a fleet may fly on for ever, mines may be planted again and
// again), so that they refuse nothing a game can reach.

struct NumberRange {
  float low, high;
  bool whole;
};

// Past 2^24 a float no longer holds every whole number, so a ship's step of
// one cell would be lost; a ship flies at most 11 cells an action.
constexpr float kReach = 16777216.0f;
// Fractions allowed: a StarPort placed between cells (as older versions let
// it be) and the ships built there.
constexpr NumberRange kPosition{-kReach, kReach, false};
constexpr NumberRange kFlag{0, 1, true};
constexpr NumberRange kPodCount{0, 4, true};
// Never below 0, since nothing is sold on credit; a fraction comes from a
// fractional repair. A billion is two million rounds of income.
constexpr NumberRange kCredits{0, 1e9f, false};
// A hit or a mine takes at most 5 points from a ship or StarPort that has
// some (a destroyed StarPort is then set to 0). A StarPort starts with 20 and
// is never repaired; a ship's full armor is at most 12, and a makeshift
// repair may add 1 to a fraction below it.
constexpr NumberRange kPortArmor{-5, 20, false};
constexpr NumberRange kShipArmor{-5, 13, false};
// Amounts are whole in play, but a fraction in one harms nothing and is let be.
constexpr NumberRange kCargo{0, 6000, false};  // four cargo pods of 1,500 tons
// The value of minerals grows with their distance from the StarPort and by
// under one credit at each meeting with the warper.
constexpr NumberRange kCargoValue{0, 1e6f, false};
constexpr NumberRange kMines{0, 1e6f, false};
constexpr NumberRange kMinerals{0, 33000, false};  // regrowth stops past 32,000, adding at most 1,000

// Text: at most maxLength characters, each one of `codes`, or when `codes` is
// empty any character the line editor takes except a double quote.
struct TextRange {
  std::size_t maxLength;
  std::string_view codes;
};

constexpr TextRange kPodCode{1, "LMC-"};
constexpr TextRange kRetrosCode{1, "R-"};
constexpr TextRange kShipText{260, ""};  // "S.S. " and a typed name of up to 255

template <class Record>
struct NumberField {
  float Record::*field;
  const char* name;
  NumberRange range;
};

template <class Record>
struct TextField {
  std::string Record::*field;
  const char* name;
  TextRange range;
};

constexpr NumberField<Player> kPlayerFields[] = {
    {&Player::portX, "StarPort x", kPosition},
    {&Player::portY, "StarPort y", kPosition},
    {&Player::credits, "credits", kCredits},
    {&Player::portArmor, "StarPort armor", kPortArmor},
};
constexpr NumberRange kWarper = kPosition;
constexpr NumberField<Ship> kShipNumbers[] = {
    {&Ship::x, "x", kPosition},
    {&Ship::y, "y", kPosition},
    {&Ship::podCount, "podCount", kPodCount},
    {&Ship::armor, "armor", kShipArmor},
    {&Ship::control, "control", kFlag},
    {&Ship::cargo, "cargo", kCargo},
    {&Ship::active, "active", kFlag},
    {&Ship::cargoValue, "cargoValue", kCargoValue},
};
constexpr TextField<Ship> kShipTexts[] = {
    {&Ship::retros, "retros", kRetrosCode},
    {&Ship::typeName, "typeName", kShipText},
    {&Ship::name, "name", kShipText},
};
constexpr TextRange kShipPods = kPodCode;  // pod[1] to pod[4]
constexpr NumberField<Planet> kPlanetFields[] = {
    {&Planet::x, "x", kPosition},
    {&Planet::y, "y", kPosition},
    {&Planet::mines, "mines", kMines},
    {&Planet::robots, "robots", kFlag},
    {&Planet::minerals, "minerals", kMinerals},
};
constexpr NumberField<BlackHole> kBlackHoleFields[] = {
    {&BlackHole::x, "x", kPosition},
    {&BlackHole::y, "y", kPosition},
};

bool fits(float v, const NumberRange& r) {
  return std::isfinite(v) && v >= r.low && v <= r.high && (!r.whole || v == std::floor(v));
}

bool fits(const std::string& text, const TextRange& r) {
  if (text.size() > r.maxLength) return false;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    const bool allowed =
        r.codes.empty() ? (c >= 32 && c <= 126 && c != '"') : r.codes.find(ch) != std::string_view::npos;
    if (!allowed) return false;
  }
  return true;
}

// The first field of `record` out of its range, "where name"; empty if none.
template <class Record, std::size_t N>
std::string firstOutOfRange(const Record& record, const NumberField<Record> (&fields)[N], const std::string& where) {
  for (const auto& f : fields)
    if (!fits(record.*f.field, f.range)) return where + f.name;
  return {};
}

std::string shipOutOfRange(const Ship& ship, const std::string& where) {
  std::string bad = firstOutOfRange(ship, kShipNumbers, where);
  if (!bad.empty()) return bad;
  for (const auto& f : kShipTexts)
    if (!fits(ship.*f.field, f.range)) return where + f.name;
  for (int k = 1; k <= kPodPositions; ++k)
    if (!fits(ship.pod[k], kShipPods)) return where + "pod " + std::to_string(k);
  return {};
}

}  // namespace

std::vector<std::vector<Item>> persistentRecords(const GameState& state) {
  std::vector<std::vector<Item>> records;
  records.reserve(kSaveRecords);
  forEachRecord(state, [&records](const auto&... fields) { records.push_back(std::vector<Item>{Item(fields)...}); });
  return records;
}

std::string persistentStateText(const GameState& state) {
  std::string text;
  for (const auto& record : persistentRecords(state)) {
    text += formatRecord(record);
    text += "\r\n";
  }
  return text;
}

int writeStateRecords(SequentialFiles& files, const GameState& state) {
  for (const auto& record : persistentRecords(state))
    if (const int code = files.writeItems(record)) return code;
  return 0;
}

int readStateRecords(SequentialFiles& files, GameState& into) {
  int code = 0;
  const auto read = [&](auto& field) {
    if (code == 0) code = readItem(files, field);
  };
  forEachRecord(into, [&](auto&... fields) { (read(fields), ...); });
  return code;
}

std::string damagedField(const GameState& s) {
  for (int p = 1; p <= kPlayers; ++p) {
    const std::string player = "player " + std::to_string(p) + " ";
    std::string bad = firstOutOfRange(s.player[p], kPlayerFields, player);
    for (int slot = 1; bad.empty() && slot <= kMaxShips; ++slot)
      bad = shipOutOfRange(s.ship[p][slot], player + "ship " + std::to_string(slot) + " ");
    if (!bad.empty()) return bad;
  }
  if (!fits(s.warperX, kWarper)) return "warper x";
  if (!fits(s.warperY, kWarper)) return "warper y";
  for (int w = 1; w <= kPlanets; ++w) {
    std::string bad = firstOutOfRange(s.planet[w], kPlanetFields, "planet " + std::to_string(w) + " ");
    if (!bad.empty()) return bad;
  }
  for (int b = 1; b <= kBlackHoles; ++b) {
    std::string bad = firstOutOfRange(s.blackHole[b], kBlackHoleFields, "black hole " + std::to_string(b) + " ");
    if (!bad.empty()) return bad;
  }
  return {};
}

int readSavedGame(SequentialFiles& files, const std::string& name, GameState& into) {
  if (const int code = files.openInput(name)) return code;
  const int code = readStateRecords(files, into);
  files.closeAll();
  if (code != 0) return code;
  return damagedField(into).empty() ? 0 : errcode::TypeMismatch;
}

std::string saveSlotName(int slot) { return "VASTARON.SV" + std::to_string(slot); }

}  // namespace vastaron
