// What the server is told to do: its command line, and the config file it
// names (an INI file, read with Debian's inih). The command line wins over
// the file, the file over the defaults.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/server/rate_limit.h"

namespace vastaron::server {

inline constexpr std::uint16_t kDefaultServerPort = 8640;

struct ServerLimits {
  std::size_t connections = 30000;         // at once, from everywhere
  std::size_t connectionsPerAddress = 64;  // at once, from one address
  RateRule creations{20, 6};               // new games per address
  RateRule joins{60, 60};                  // greetings (joins, rejoins, watches) per address
  std::uint64_t gameLines = 500000;        // lines one game's journal may hold
  RateRule lines{20000, 120000};           // lines one connection may send
  std::size_t sendQueueBytes = 16u << 20;  // waiting to go to one connection
  std::uint64_t storeBytes = 0;            // the store's file at most (0: no bound)
};

struct ServerConfig {
  std::string listenHost = "127.0.0.1";
  std::uint16_t listenPort = kDefaultServerPort;
  std::filesystem::path data;  // "" until chosen
  std::filesystem::path web;   // the page's files
  std::filesystem::path tlsCert, tlsKey;
  std::string publicUrl;     // what invite links begin with; "" for http(s)://LISTEN
  bool durable = true;       // each commit waits for the disk
  bool behindProxy = false;  // the source address is the last X-Forwarded-For
  ServerLimits limits;
};

struct ConfigOutcome {
  enum class Kind { run, help, version, error } kind = Kind::run;
  std::string message;  // the error, or the help text
};

// Reads the command line, and the file --config names (or `defaultConfig`
// when it exists). `config` keeps what is not given.
ConfigOutcome readServerConfig(const std::vector<std::string>& args, const std::filesystem::path& defaultConfig,
                               ServerConfig& config);

// The data folder when none is given: $XDG_DATA_HOME/vastaron-server, else
// ~/.local/share/vastaron-server; "" without a home.
std::filesystem::path defaultDataFolder();

// The origin (scheme://host[:port]) browsers' pages come from: the public
// URL's, else the listening address's.
std::string serverOrigin(const ServerConfig& config);

std::string serverHelp();

}  // namespace vastaron::server
