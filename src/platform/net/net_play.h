// Network play for the program: hosting a game, joining one or watching one,
// on the WebSocket transport.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platform/common/network_play.h"
#include "platform/net/net_rules.h"

namespace vastaron::net {

struct NetRequest {
  enum class Mode { host, join, watch } mode = Mode::host;
  std::string port;        // host: the port to take connections on ("" for the default)
  std::string address;     // join and watch: HOST or HOST:PORT
  std::string code;        // the game code; "" on the host for a random one
  std::uint64_t seed = 1;  // the host's seed
  bool headless = false;
  std::string gameDirectory = ".";  // also where a joiner keeps its seats' secrets
  // The host's: the pages besides its own that may join (their origins,
  // such as http://example.org:8640), and how many may watch at once.
  std::vector<std::string> origins;
  std::size_t maxWatchers = kDefaultMaxWatchers;
};

// Checks a request's values; false, with what is wrong, for a bad port,
// address or code.
bool checkRequest(const NetRequest& request, std::string& problem);

// Starts it: the host takes connections, a joiner or watcher reaches the host
// and is welcomed. Null, with the reason in `problem`, when it cannot. `log`
// gets what the player is told.
std::unique_ptr<NetworkPlay> startNetworkPlay(const NetRequest& request, std::ostream& log, std::string& problem);

// The file in a joiner's game directory that keeps the secret of each seat it
// took ("CODE SECRET" a line), readable by its owner alone.
inline constexpr const char* kSeatFile = "vastaron-seats.txt";
// The secret kept for the game with `code`, "" for none.
std::string keptSecret(const std::string& directory, const std::string& code);
// Keeps it, in place of any earlier one for the same game. False when the
// file cannot be written.
bool keepSecret(const std::string& directory, const std::string& code, const std::string& secret);

}  // namespace vastaron::net
