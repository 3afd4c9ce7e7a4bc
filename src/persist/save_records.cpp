// The persistent game state as the 317 records of a save file.
#include "persist/save_records.h"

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
      record(sh.x, sh.y, sh.podCount, sh.armor, sh.control, sh.retros, sh.typeName, sh.name,
             sh.cargo, sh.active, sh.cargoValue);
      for (int k = 1; k <= kPodPositions; ++k) record(sh.pod[k]);
    }
  }
  for (int w = 1; w <= kPlanets; ++w) {
    auto& pl = s.planet[w];
    record(pl.x, pl.y, pl.mines, pl.robots, pl.minerals);
  }
  for (int b = 1; b <= kBlackHoles; ++b) record(s.blackHole[b].x, s.blackHole[b].y);
}

bool readItem(Screen& screen, float& field) { return screen.readNumber(field); }
bool readItem(Screen& screen, std::string& field) { return screen.readString(field); }

}  // namespace

std::vector<std::vector<Item>> persistentRecords(const GameState& state) {
  std::vector<std::vector<Item>> records;
  records.reserve(kSaveRecords);
  forEachRecord(state, [&records](const auto&... fields) {
    records.push_back(std::vector<Item>{Item(fields)...});
  });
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

// Every record is tried, as the game always did: once a failure has closed the
// file, each later record fails with "Bad file name or number" and is reported.
void writeStateRecords(Game& g) {
  for (const auto& record : persistentRecords(g.state)) g.screen.writeItems(record);
}

// Every record is tried: once a failure has closed the file, each later record
// fails in turn and is reported. Within a record the items after a failing one
// are not read, so their fields keep their old values.
void readStateRecords(Game& g) {
  Screen& screen = g.screen;
  forEachRecord(g.state, [&screen](auto&... fields) { (readItem(screen, fields) && ...); });
}

std::string saveSlotName(int slot) { return "VASTARON.SV" + std::to_string(slot); }

}  // namespace vastaron
