// The persistent game state as the 317 records of a save file, and what play
// can leave in each of its fields.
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
// Writes the records in file order to the open file, stopping at the first
// that fails: 0, or that failure's run-time error code.
int writeStateRecords(SequentialFiles& files, const GameState& state);
// Reads the records in file order from the open file into `into`, stopping at
// the first item that fails: 0, or that failure's code. Nothing after the
// last record is read.
int readStateRecords(SequentialFiles& files, GameState& into);
// The first saved field that holds a value no play can produce, named as
// "player 2 ship 7 armor"; empty when every field is within its range.
std::string damagedField(const GameState& state);
// Opens the slot file `name`, reads every record into `into` and closes it:
// 0 when the whole game was read and is sane, else the code of the first
// failure (a damaged value is "Type mismatch"). `into` is scratch: on a
// failure it may hold part of the file.
int readSavedGame(SequentialFiles& files, const std::string& name, GameState& into);
std::string saveSlotName(int slot);  // "VASTARON.SV" + digit

}  // namespace vastaron
