// Network play for the program: hosting a game, joining one or watching one,
// on the WebSocket transport.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/common/network_play.h"

namespace vastaron::net {

struct NetRequest {
  enum class Mode { host, join, watch } mode = Mode::host;
  std::string port;        // host: the port to take connections on ("" for the default)
  std::string address;     // join and watch: HOST or HOST:PORT
  std::string code;        // the game code; "" on the host for a random one
  std::uint64_t seed = 1;  // the host's seed
  bool headless = false;
  std::string gameDirectory = ".";
};

// Checks a request's values; false, with what is wrong, for a bad port,
// address or code.
bool checkRequest(const NetRequest& request, std::string& problem);

// Starts it: the host takes connections, a joiner or watcher reaches the host
// and is welcomed. Null, with the reason in `problem`, when it cannot. `log`
// gets what the player is told.
std::unique_ptr<NetworkPlay> startNetworkPlay(const NetRequest& request, std::ostream& log, std::string& problem);

}  // namespace vastaron::net
