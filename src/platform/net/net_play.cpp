// Network play for the program.
#include "platform/net/net_play.h"

#include <boost/asio/ip/host_name.hpp>
#include <ostream>
#include <stdexcept>

#include "platform/net/net_protocol.h"
#include "platform/net/net_session.h"
#include "platform/net/websocket_link.h"

namespace vastaron::net {
namespace {

// Headless, a dropped peer is waited for this long; a window waits for ever.
constexpr auto kHeadlessPeerWait = std::chrono::seconds(30);
constexpr auto kWelcomeWait = std::chrono::seconds(30);

class Play : public NetworkPlay {
 public:
  Play(std::unique_ptr<WebSocketLink> link, SessionSettings settings, std::ostream& log)
      : link_(std::move(link)),
        session_(*link_, std::move(settings), [&log](const std::string& line) { log << line << std::endl; }) {}
  ~Play() override { link_->shutdown(std::chrono::milliseconds(500)); }

  NetSession& session() { return session_; }
  std::uint64_t seed() const override { return session_.seed(); }
  void attach(KeyJournal& journal, KeySource* localKeys) override {
    session_.setLocalKeys(localKeys);
    session_.attach(journal);
  }
  void setIdle(std::function<void()> idle) override { session_.setIdle(std::move(idle)); }
  void setStatus(std::function<void(const std::string&)> status) override { session_.setStatus(std::move(status)); }
  ProgramFunction wrap(ProgramFunction program) override { return session_.wrap(std::move(program)); }
  void finish(const std::string& reason) override {
    session_.finish(reason);
    link_->shutdown(std::chrono::milliseconds(500));
  }
  bool peerLeft() const override { return session_.peerLeft(); }

 private:
  std::unique_ptr<WebSocketLink> link_;
  NetSession session_;
};

std::string machineName() {
  boost::system::error_code ec;
  std::string name = boost::asio::ip::host_name(ec);
  return ec || name.empty() ? "localhost" : name;
}

}  // namespace

bool checkRequest(const NetRequest& r, std::string& problem) {
  if (!r.code.empty() && !validCode(r.code)) {
    problem = "--code needs 1 to 16 letters and digits, not '" + r.code + "'";
    return false;
  }
  if (r.mode == NetRequest::Mode::host) {
    std::uint16_t port = 0;
    if (!r.port.empty() && r.port != "0" && !parsePort(r.port, port)) {
      problem = "--host needs a port from 1 to 65535 (0: any free one), not '" + r.port + "'";
      return false;
    }
    return true;
  }
  const char* option = r.mode == NetRequest::Mode::join ? "--join" : "--watch";
  std::string host;
  std::uint16_t port = 0;
  if (!parseAddress(r.address, host, port)) {
    problem = std::string(option) + " needs HOST or HOST:PORT, not '" + r.address + "'";
    return false;
  }
  if (r.code.empty()) {
    problem = std::string(option) + " needs --code, the game code the host shows";
    return false;
  }
  return true;
}

std::unique_ptr<NetworkPlay> startNetworkPlay(const NetRequest& r, std::ostream& log, std::string& problem) {
  if (!checkRequest(r, problem)) return nullptr;
  SessionSettings s;
  s.code = r.code.empty() ? randomCode() : normalCode(r.code);
  s.seed = r.seed;
  s.recordDirectory = r.gameDirectory;
  if (r.headless) s.peerWait = kHeadlessPeerWait;
  try {
    if (r.mode == NetRequest::Mode::host) {
      std::uint16_t port = kDefaultPort;
      if (r.port == "0")
        port = 0;
      else if (!r.port.empty())
        parsePort(r.port, port);
      auto link = WebSocketLink::listen(port);
      s.side = Side::host;
      s.address = machineName() + ":" + std::to_string(link->port());
      s.endWhenPeerLeaves = r.headless;
      log << "vastaron: hosting a game on port " << link->port() << ", code " << s.code << std::endl;
      return std::make_unique<Play>(std::move(link), std::move(s), log);
    }
    std::string host;
    std::uint16_t port = kDefaultPort;
    parseAddress(r.address, host, port);
    s.side = r.mode == NetRequest::Mode::join ? Side::joiner : Side::watcher;
    auto play = std::make_unique<Play>(WebSocketLink::connect(host, port), std::move(s), log);
    if (!play->session().awaitWelcome(kWelcomeWait, problem)) {
      problem = r.address + ": " + problem;
      return nullptr;
    }
    return play;
  } catch (const std::exception& e) {
    problem = e.what();
    return nullptr;
  }
}

}  // namespace vastaron::net
