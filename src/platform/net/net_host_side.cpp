// The host's side of a networked game: who may come in. A connection is
// unknown until its greeting; a greeting is refused, always with the same
// words, until it has shown the right code (and its source is not waiting
// after a wrong one); then player 2's seat is taken once with the code, and
// after that only with its secret; watchers come in up to their limit.
#include <algorithm>

#include "platform/net/net_session.h"

namespace vastaron::net {

void NetSession::hostEvent(const LinkEvent& e) {
  switch (e.kind) {
    case LinkEvent::Kind::opened: peers_[e.connection] = Peer{Peer::Kind::unknown, e.source, Clock::now()}; return;
    case LinkEvent::Kind::unreachable: return;
    case LinkEvent::Kind::closed: {
      const auto it = peers_.find(e.connection);
      if (it == peers_.end()) return;
      const bool player = e.connection == peerConnection_;
      peers_.erase(it);
      if (player) peerGone(e.text);
      return;
    }
    case LinkEvent::Kind::line: break;
  }
  const auto it = peers_.find(e.connection);
  if (it == peers_.end()) return;
  Peer& peer = it->second;
  if (peer.kind == Peer::Kind::unknown) return greet(e.connection, peer, e.text);
  Message m;
  try {
    m = parseLine(e.text);
  } catch (const ProtocolError& error) {
    return dropPeer(e.connection, error.what());
  }
  if (peer.kind == Peer::Kind::watcher) {
    // A watcher has nothing to say but goodbye.
    if (!std::holds_alternative<Bye>(m)) dropPeer(e.connection, "a watcher sent a line of play");
    return;
  }
  fromPeer(e.connection, m);
}

void NetSession::greet(int connection, Peer& peer, const std::string& line) {
  std::optional<Hello> hello;
  try {
    if (const Message m = parseLine(line); std::holds_alternative<Hello>(m)) hello = std::get<Hello>(m);
  } catch (const ProtocolError&) {
  }
  if (!hello) return refuse(connection, kRefusedUnknown, "not a vastaron greeting");
  const Hello& h = *hello;
  const auto now = Clock::now();
  // A source that gave a wrong code is not even listened to until its wait
  // is over: the code is not compared, so no guess gets through.
  if (!guesses_.mayTry(peer.source, now))
    return refuse(connection, kRefusedUnknown, "a greeting while its address waits after a wrong code");
  if (h.code != settings_.code) {
    guesses_.wrongCode(peer.source, now);
    return refuse(connection, kRefusedUnknown, "a wrong game code from " + peer.source);
  }
  guesses_.rightCode(peer.source);
  if (h.protocol != kProtocolVersion || h.program != VASTARON_VERSION) {
    const std::string why = std::string("this game is vastaron ") + VASTARON_VERSION + " (network protocol " +
                            std::to_string(kProtocolVersion) + "), yours is vastaron " + h.program +
                            " (network protocol " + std::to_string(h.protocol) + ")";
    return refuse(connection, why, why);
  }
  link_.admit(connection);
  if (h.wish == Wish::watch) {
    if (watcherCount() >= settings_.maxWatchers)
      return refuse(connection, kRefusedNoRoom, "no room for another watcher");
    peer.kind = Peer::Kind::watcher;
    welcome(connection, peer, "");
    return say("a watcher came in");
  }
  const int before = seat_.connection;
  switch (claimSeat(seat_, h, connection)) {
    case SeatAnswer::refused: return refuse(connection, kRefusedSeatTaken, "player 2's seat is taken");
    case SeatAnswer::taken: return welcome(connection, peer, seat_.secret);
    case SeatAnswer::retaken:
      // The seat's own player on a new connection: the old one, if the host
      // had not seen it drop yet, is done.
      if (before != 0 && before != connection) dropPeer(before, "player 2 came back on another connection");
      seat_.connection = connection;
      return welcome(connection, peer, "");
  }
}

void NetSession::refuse(int connection, std::string_view reason, const std::string& logged) {
  link_.send(connection, formatLine(Refused{std::string(reason)}));
  link_.close(connection);
  peers_.erase(connection);
  say("refused a connection: " + logged);
}

void NetSession::welcome(int connection, Peer& peer, const std::string& secret) {
  const bool player = peer.kind != Peer::Kind::watcher;
  if (player) peer.kind = Peer::Kind::player;
  Welcome w;
  w.program = VASTARON_VERSION;
  w.seed = settings_.seed;
  w.player = player ? 2 : 0;
  w.history = completed_;
  w.secret = secret;
  link_.send(connection, formatLine(w));
  for (const KeyLine& k : history_) link_.send(connection, formatLine(k));
  for (const auto& [poll, value] : ownHashes_) link_.send(connection, formatLine(Hash{poll, value}));
  if (completed_ > 0) link_.send(connection, formatLine(Mark{completed_}));
  if (!player) return;
  peerConnection_ = connection;
  peerBye_.reset();
  enter(SessionState::playing);
  say("player 2 is in the game");
  setStatusText("playing over the network, code " + settings_.code);
}

std::size_t NetSession::watcherCount() const {
  return static_cast<std::size_t>(
      std::count_if(peers_.begin(), peers_.end(), [](const auto& p) { return p.second.kind == Peer::Kind::watcher; }));
}

}  // namespace vastaron::net
