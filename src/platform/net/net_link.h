// What the game side of network play needs from a transport: connections that
// open, carry lines and close, told as events, and a way to send a line or
// close one. The WebSocket link (websocket_link.h) and the browser's are the
// two transports; the tests have one in memory.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace vastaron::net {

struct LinkEvent {
  // unreachable: a client link that never opened could not reach the host
  // (connection refused, no such host) and does not try again.
  enum class Kind { opened, line, closed, unreachable } kind = Kind::line;
  int connection = 0;
  std::string text;    // the line; for closed, why (may be empty)
  std::string source;  // for opened on a host: the address limits count against (net_rules.h)
};

class Link {
 public:
  virtual ~Link() = default;
  // Queues a line for a connection; a closed one drops it.
  virtual void send(int connection, const std::string& line) = 0;
  // Sends what is queued, then closes the connection.
  virtual void close(int connection) = 0;
  // Moves the events that came since the last call into `out`; never blocks.
  virtual void take(std::vector<LinkEvent>& out) = 0;
  // Waits until an event has come or `most` has passed.
  virtual void wait(std::chrono::milliseconds most) = 0;
  // A client link: stop connecting again after a connection closes.
  virtual void stopReconnecting() {}
  // A host link: the connection showed a valid greeting, and is no longer
  // closed for not greeting in time nor counted as unknown.
  virtual void admit(int /*connection*/) {}
};

}  // namespace vastaron::net
