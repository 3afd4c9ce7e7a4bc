// The native transport: WebSocket over TCP, on a thread of its own. Each line
// is one text message; a message longer than a line may be, or one that is
// not text, ends its connection. A host's link keeps the doorway of
// net_rules.h (a greeting within kHelloTime, few unknown connections a
// source) and accepts an upgrade only from an allowed Origin. This header is
// free of the network library.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/net_link.h"

namespace vastaron::net {

class WebSocketLink : public Link {
 public:
  // A host's link, taking connections on `port` (0: any free one) on every
  // address of the machine; a browser's upgrade only from the page's own
  // origin or one of `origins`. Throws std::runtime_error when it cannot.
  static std::unique_ptr<WebSocketLink> listen(std::uint16_t port, std::vector<std::string> origins = {});
  // A client's link to host:port. It tries again a second after a
  // connection that was open closes, until stopReconnecting; one that never
  // opened is given up at its first failure, with an unreachable event.
  static std::unique_ptr<WebSocketLink> connect(const std::string& host, std::uint16_t port);
  ~WebSocketLink() override;

  // The port a host's link listens on.
  std::uint16_t port() const;
  // Closes every connection after what is queued on it is sent, waiting at
  // most `most` for that. The destructor does it too.
  void shutdown(std::chrono::milliseconds most);

  void send(int connection, const std::string& line) override;
  void close(int connection) override;
  void take(std::vector<LinkEvent>& out) override;
  void wait(std::chrono::milliseconds most) override;
  void stopReconnecting() override;
  void admit(int connection) override;

  struct Impl;

 private:
  explicit WebSocketLink(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// The addresses of this machine's network interfaces another machine may
// reach it at (no loopback), as text.
std::vector<std::string> interfaceAddresses();

}  // namespace vastaron::net
