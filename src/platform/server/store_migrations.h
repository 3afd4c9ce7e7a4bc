// Each store's tables are made and upgraded by numbered steps, run in order
// at start: a store records the last step it took, and a server meets a store
// made by an older one by taking the steps it lacks. A step, once shipped, is
// never changed; an upgrade is a new step at the end.
#pragma once

#include <span>

namespace vastaron::server {

struct Migration {
  int version;
  const char* sql;
};

std::span<const Migration> sqliteMigrations();
std::span<const Migration> postgresMigrations();

}  // namespace vastaron::server
