// Network play for the program.
#include "platform/net/net_play.h"

#include <boost/asio/ip/host_name.hpp>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "platform/net/net_protocol.h"
#include "platform/net/net_session.h"
#include "platform/net/websocket_link.h"

namespace vastaron::net {
namespace {

namespace fs = std::filesystem;

// Headless, a dropped peer is waited for this long; a window waits for ever.
constexpr auto kHeadlessPeerWait = std::chrono::seconds(30);
constexpr auto kWelcomeWait = std::chrono::seconds(30);
// A joiner keeps the secrets of this many games, the newest.
constexpr std::size_t kMostKeptSeats = 64;
constexpr std::uintmax_t kMostSeatFileBytes = 64 * 1024;

// Owns the link and the session that runs on it. The order of the members matters: link_ is built
// first and destroyed last, so the session has its link for its whole life. The log is held by
// reference and must outlive this object.
class Play : public NetworkPlay {
 public:
  Play(std::unique_ptr<WebSocketLink> link, SessionSettings settings, std::ostream& log)
      : link_(std::move(link)),
        session_(*link_, std::move(settings), [&log](const std::string& line) { log << line << std::endl; }) {}
  // After finish this shuts the link down a second time, so shutdown must bear being repeated.
  ~Play() override { link_->shutdown(std::chrono::milliseconds(500)); }

  NetSession& session() { return session_; }
  std::uint64_t seed() const override { return session_.seed(); }
  // localKeys may be null: the session then types no scripted keys of its own.
  void attach(KeyJournal& journal, KeySource* localKeys) override {
    session_.setLocalKeys(localKeys);
    session_.attach(journal);
  }
  void setIdle(std::function<void()> idle) override { session_.setIdle(std::move(idle)); }
  void setStatus(std::function<void(const std::string&)> status) override { session_.setStatus(std::move(status)); }
  ProgramFunction wrap(ProgramFunction program) override { return session_.wrap(std::move(program)); }
  // The session ends while the link is still up, so that whatever it sends last has a connection
  // to go out on.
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

// An empty port gives kDefaultPort and "0" gives 0, which leaves the choice to the system. The
// result of parsePort is not looked at because checkRequest has already turned bad ports away.
std::uint16_t hostPort(const NetRequest& r) {
  std::uint16_t port = kDefaultPort;
  if (r.port == "0")
    port = 0;
  else if (!r.port.empty())
    parsePort(r.port, port);
  return port;
}

// Where to join: the machine's name, and each address of its own another
// machine may reach; a page joins at the same addresses.
void tellAddresses(std::ostream& log, std::uint16_t port, const std::string& code) {
  log << "vastaron: join with: vastaron --join " << machineName() << ":" << port << " --code " << code << "\n";
  for (const std::string& a : interfaceAddresses()) {
    // A colon means an IPv6 address; the brackets keep its own colons apart from the one before
    // the port.
    const std::string at = a.find(':') == std::string::npos ? a : "[" + a + "]";
    log << "vastaron:   or: vastaron --join " << at << ":" << port << " --code " << code << "\n";
    log << "vastaron:   or, in the browser: the page with ?join=" << at << ":" << port << "&code=" << code << "\n";
  }
  log.flush();
}

std::vector<std::string> seatLines(const std::string& directory) {
  std::vector<std::string> lines;
  const fs::path path = fs::path(directory) / kSeatFile;
  std::error_code ec;
  // A missing, oversized or unreadable file counts as one without seats, so a caller sees an empty
  // list and not an error.
  if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) > kMostSeatFileBytes || ec) return lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// The line's game (its CODE), and its secret when it is well formed.
bool splitSeatLine(const std::string& line, std::string& game, std::string& secret) {
  // Splits at the last space. Without one, game and secret stay untouched; with a malformed secret
  // both are filled in, yet the result is false, so callers must test it before using them.
  const std::size_t last = line.rfind(' ');
  if (last == std::string::npos) return false;
  game = line.substr(0, last);
  secret = line.substr(last + 1);
  return validSecret(secret);
}

// A seat is kept by its game's code alone, so the same game joined by
// another of the host's names or addresses finds it.
std::string gameName(const std::string& code) { return normalCode(code); }

}  // namespace

// Empty when no seat is kept for this code. The search runs to the end of the file, so of several
// lines for one game the last, which is the newest, wins.
std::string keptSecret(const std::string& directory, const std::string& code) {
  const std::string wanted = gameName(code);
  std::string found;
  for (const std::string& line : seatLines(directory)) {
    std::string game, secret;
    if (splitSeatLine(line, game, secret) && game == wanted) found = secret;
  }
  return found;
}

// Rewrites the whole file: lines of other games are carried over in order, while this game's old
// line and malformed ones are dropped. The new line goes last, which keeps the file sorted from
// oldest to newest.
bool keepSecret(const std::string& directory, const std::string& code, const std::string& secret) {
  const std::string wanted = gameName(code);
  std::vector<std::string> kept;
  for (const std::string& line : seatLines(directory)) {
    std::string game, old;
    if (splitSeatLine(line, game, old) && game != wanted) kept.push_back(line);
  }
  kept.push_back(wanted + " " + secret);
  // Cuts from the front, where the oldest are: with 65 lines, the first goes and 64 stay.
  if (kept.size() > kMostKeptSeats) kept.erase(kept.begin(), kept.end() - kMostKeptSeats);
  // Written beside the file and moved over it; readable by its owner alone
  // before the secret goes in.
  const fs::path path = fs::path(directory) / kSeatFile;
  const fs::path temp = fs::path(directory) / (std::string(kSeatFile) + ".new");
  std::error_code ec;
  // A file left by an interrupted write is cleared away first, so the new one does not inherit its
  // permissions.
  fs::remove(temp, ec);
  {
    std::ofstream create(temp, std::ios::binary | std::ios::trunc);
    if (!create) return false;
  }
  fs::permissions(temp, fs::perms::owner_read | fs::perms::owner_write, ec);
  if (ec) return false;
  // Opening the existing file again empties it but keeps the permissions just set.
  std::ofstream out(temp, std::ios::binary | std::ios::trunc);
  for (const std::string& line : kept) out << line << "\n";
  // Closing flushes the buffer, so a full disk shows up in the check below, before the old file is
  // replaced.
  out.close();
  if (!out) return false;
  fs::rename(temp, path, ec);
  return !ec;
}

// Checks the request without touching the network; problem is written only when the result is
// false. A host may leave the code out, a joiner or watcher may not.
bool checkRequest(const NetRequest& r, std::string& problem) {
  if (!r.code.empty() && !validCode(r.code)) {
    problem = "--code needs 1 to 16 letters and digits, not '" + r.code + "'";
    return false;
  }
  if (r.mode == NetRequest::Mode::host) {
    // A host's own code has a stricter minimum than the general check above, which also serves
    // joiners and watchers.
    if (!r.code.empty() && !validChosenCode(r.code)) {
      problem = "--code on the host needs at least " + std::to_string(kMinChosenCodeLength) +
                " letters and digits, so that it cannot be guessed (without --code the host draws one)";
      return false;
    }
    std::uint16_t port = 0;
    if (!r.port.empty() && r.port != "0" && !parsePort(r.port, port)) {
      problem = "--host needs a port from 1 to 65535 (0: any free one), not '" + r.port + "'";
      return false;
    }
    return true;
  }
  const char* option = r.mode == NetRequest::Mode::join ? "--join" : "--watch";
  std::string host;
  // Parsed only to test the address; startNetworkPlay parses it again for use.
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

// Returns null with problem filled in on any failure, exceptions from opening the link included. A
// host returns as soon as it listens and waits for its joiner later, at its first turn to type; a
// joiner or watcher returns only once welcomed.
std::unique_ptr<NetworkPlay> startNetworkPlay(const NetRequest& r, std::ostream& log, std::string& problem) {
  if (!checkRequest(r, problem)) return nullptr;
  SessionSettings s;
  // Only a host gets as far as a random code, since checkRequest refuses the others without one.
  s.code = r.code.empty() ? randomCode() : normalCode(r.code);
  s.seed = r.seed;
  s.recordDirectory = r.gameDirectory;
  s.maxWatchers = r.maxWatchers;
  if (r.headless) s.peerWait = kHeadlessPeerWait;
  try {
    if (r.mode == NetRequest::Mode::host) {
      auto link = WebSocketLink::listen(hostPort(r), r.origins);
      s.side = Side::host;
      // The port is asked of the link, not the request, because port 0 becomes a real number only
      // once it listens.
      s.address = machineName() + ":" + std::to_string(link->port());
      s.endWhenPeerLeaves = r.headless;
      log << "vastaron: hosting a game on port " << link->port() << ", code " << s.code << std::endl;
      tellAddresses(log, link->port(), s.code);
      return std::make_unique<Play>(std::move(link), std::move(s), log);
    }
    std::string host;
    std::uint16_t port = kDefaultPort;
    parseAddress(r.address, host, port);
    s.side = r.mode == NetRequest::Mode::join ? Side::joiner : Side::watcher;
    if (s.side == Side::joiner) {
      // The seat's secret stays in this side's game directory, so a program
      // started again comes back to its seat by itself.
      s.secret = keptSecret(r.gameDirectory, s.code);
      // Directory and code are copied because this callback outlives the request; it runs when a
      // welcome carries a secret. A failed save is only logged, and the game goes on.
      s.keepSecret = [directory = r.gameDirectory, code = s.code, &log](const std::string& secret) {
        if (!keepSecret(directory, code, secret))
          log << "vastaron: cannot keep this seat's secret in " << (fs::path(directory) / kSeatFile).string()
              << ": a program started again cannot come back to the seat" << std::endl;
      };
    }
    log << "vastaron: " << (s.side == Side::joiner ? "joining" : "watching") << " the game at " << host << ":" << port
        << "..." << std::endl;
    auto play = std::make_unique<Play>(WebSocketLink::connect(host, port), std::move(s), log);
    // On failure play is destroyed on return, which shuts the link down.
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
