// The page's transport: the browser's own WebSocket, reaching a host (a
// joiner or a watcher; a page never hosts). Each line is one text message; a
// message longer than a line may be, or one that is not text, ends the
// connection. Events come while the page yields to the browser (wait, or any
// other wait of the page's).
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/net/net_link.h"

namespace vastaron::net {

class BrowserLink : public Link {
 public:
  // Starts reaching ws://host:port/. It tries again a second after a
  // connection that was open closes, until stopReconnecting; one that never
  // opened is given up at its first failure, with an unreachable event.
  BrowserLink(std::string host, std::uint16_t port);
  ~BrowserLink() override;
  BrowserLink(const BrowserLink&) = delete;
  BrowserLink& operator=(const BrowserLink&) = delete;

  void send(int connection, const std::string& line) override;
  void close(int connection) override;
  void take(std::vector<LinkEvent>& out) override;
  // Yields to the browser until an event has come or `most` has passed.
  void wait(std::chrono::milliseconds most) override;
  void stopReconnecting() override { reconnect_ = false; }

  // For the browser's callbacks.
  void opened(int socket);
  void message(int socket, const std::uint8_t* data, std::uint32_t size, bool text);
  void closed(int socket, const std::string& reason);

 private:
  void dial();
  void dialIfDue();
  void push(LinkEvent e);
  void closeWith(const std::string& why);

  std::string url_;
  int socket_ = 0;      // the browser's handle, 0 for none
  int connection_ = 0;  // the connection's number in the events
  int nextConnection_ = 1;
  bool open_ = false, closing_ = false;
  bool everOpen_ = false;            // some connection of this link was open
  std::string closeReason_;          // why this side closed it
  std::vector<std::string> unsent_;  // lines queued before the connection opened
  bool reconnect_ = true;
  double retryAt_ = 0;  // the browser's clock, in milliseconds
  std::deque<LinkEvent> events_;
};

}  // namespace vastaron::net
