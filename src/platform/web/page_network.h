// The page's side of a network game: the browser's WebSocket and the session
// on it, as the run sees any network game. What the session says goes to the
// browser's console and the page's bar; its state also goes into the page's
// title.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/common/network_play.h"
#include "platform/common/status_line.h"
#include "platform/net/net_session.h"
#include "platform/web/browser_link.h"
#include "platform/web/page_address.h"

namespace vastaron::web {

class PageNetwork : public NetworkPlay {
 public:
  PageNetwork(const PageJoin& join, StatusWatch& status);

  // Reaches the host and waits for its welcome; false, with the reason, when
  // the host cannot be reached or refuses.
  bool join(std::chrono::milliseconds most, std::string& problem);

  std::uint64_t seed() const override { return session_.seed(); }
  void attach(KeyJournal& journal, KeySource* localKeys) override;
  void setIdle(std::function<void()> idle) override { session_.setIdle(std::move(idle)); }
  void setStatus(std::function<void(const std::string&)> status) override { session_.setStatus(std::move(status)); }
  ProgramFunction wrap(ProgramFunction program) override { return session_.wrap(std::move(program)); }
  // Stops reconnecting, then says goodbye.
  void finish(const std::string& reason) override;
  bool peerLeft() const override { return session_.peerLeft(); }
  // Player 2, not a watcher.
  bool joiner() const { return joiner_; }

 private:
  net::BrowserLink link_;
  net::NetSession session_;
  bool joiner_;
};

}  // namespace vastaron::web
