// The server's games in PostgreSQL (Debian's libpq), for several servers that
// share their games: the same tables as the SQLite store, each batch of lines
// in one transaction committed (synchronous_commit on) before the server
// passes the lines on.
#pragma once

#include <memory>
#include <string>

#include "platform/server/game_store.h"

namespace vastaron::server {

// True for a store address PostgreSQL takes: postgresql://... or postgres://...
bool isPostgresAddress(const std::string& address);

// Connects to the database at `address` (a libpq connection URI; a password
// belongs in ~/.pgpass or PGPASSFILE, not the URI) and brings its tables up
// to this server's version. Throws StoreError, never with the address in it.
std::unique_ptr<GameStore> openPostgresStore(const std::string& address);

}  // namespace vastaron::server
