// The persistent game state as the 317 records of a save file.
#pragma once

#include <string>
#include <vector>

#include "core/game.h"

namespace vastaron {

constexpr int kSaveRecords = 317;

// The records in file order: per player the player record and five records per
// slot, then the planets, then the black holes.
std::vector<std::vector<Item>> persistentRecords(const GameState& state);
// The whole file text, each record ended by CR LF.
std::string persistentStateText(const GameState& state);
// Writes every record with writeItems, each one tried even after a failure.
void writeStateRecords(Game& g);
// Reads every record with readNumber/readString into the state; a record stops
// at its first failing item.
void readStateRecords(Game& g);
std::string saveSlotName(int slot);  // "VASTARON.SV" + digit

}  // namespace vastaron
