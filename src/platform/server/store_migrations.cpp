// The steps of both stores, side by side so their tables stay the same.
#include "platform/server/store_migrations.h"

#include <array>

namespace vastaron::server {

namespace {

// "IF NOT EXISTS": files made before the steps were counted already hold
// these tables.
constexpr std::array kSqlite{
    Migration{1, R"(
CREATE TABLE IF NOT EXISTS games (
  id INTEGER PRIMARY KEY,
  code TEXT NOT NULL UNIQUE,
  seed INTEGER NOT NULL,
  pace TEXT NOT NULL,
  seat1 TEXT NOT NULL DEFAULT '',
  seat2 TEXT NOT NULL DEFAULT '',
  mark1 INTEGER NOT NULL DEFAULT 0,
  mark2 INTEGER NOT NULL DEFAULT 0,
  last_key INTEGER NOT NULL DEFAULT 0,
  line_count INTEGER NOT NULL DEFAULT 0,
  created INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS lines (
  game INTEGER NOT NULL REFERENCES games(id),
  n INTEGER NOT NULL,
  seat INTEGER NOT NULL,
  poll INTEGER NOT NULL,
  text TEXT NOT NULL,
  PRIMARY KEY (game, n)
) WITHOUT ROWID;
)"},
};

constexpr std::array kPostgres{
    Migration{1, R"(
CREATE TABLE games (
  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  code TEXT NOT NULL UNIQUE,
  seed BIGINT NOT NULL,
  pace TEXT NOT NULL,
  seat1 TEXT NOT NULL DEFAULT '',
  seat2 TEXT NOT NULL DEFAULT '',
  mark1 BIGINT NOT NULL DEFAULT 0,
  mark2 BIGINT NOT NULL DEFAULT 0,
  last_key BIGINT NOT NULL DEFAULT 0,
  line_count BIGINT NOT NULL DEFAULT 0,
  created BIGINT NOT NULL
);
CREATE TABLE lines (
  game BIGINT NOT NULL REFERENCES games(id),
  n BIGINT NOT NULL,
  seat SMALLINT NOT NULL,
  poll BIGINT NOT NULL,
  text TEXT NOT NULL,
  PRIMARY KEY (game, n)
);
)"},
};

}  // namespace

std::span<const Migration> sqliteMigrations() { return kSqlite; }
std::span<const Migration> postgresMigrations() { return kPostgres; }

}  // namespace vastaron::server
