// Temporary scaffolding, replaced by the real routines.
#include "persist/save_records.h"
namespace vastaron {
std::vector<std::vector<Item>> persistentRecords(const GameState& state) { return {}; }
std::string persistentStateText(const GameState& state) { return {}; }
void writeStateRecords(Game& g) {}
void readStateRecords(Game& g) {}
std::string saveSlotName(int slot) { return {}; }
}  // namespace vastaron
