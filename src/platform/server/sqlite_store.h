// The server's games in one SQLite file (Debian's libsqlite3), in WAL mode
// and synchronous commits: a game's lines are on the disk before the server
// passes them on, and a killed server loses none of them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/server/game_store.h"

namespace vastaron::server {

// Opens (or makes) the database file, its tables, and WAL. `durable`: every
// commit waits for the disk (FULL); otherwise a commit survives a killed
// server but perhaps not a power cut (NORMAL). `mostBytes` (0: no bound)
// keeps the file from filling the disk: past it, a commit fails as on a full
// disk. Throws StoreError.
std::unique_ptr<GameStore> openSqliteStore(const std::filesystem::path& file, bool durable,
                                           std::uint64_t mostBytes = 0);

}  // namespace vastaron::server
