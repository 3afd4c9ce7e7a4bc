// A joiner's or watcher's side of a networked game: it greets the host on
// every connection (with its seat's secret once it has one), and the host's
// welcome starts it catching up with the host's journal.
#include <algorithm>

#include "platform/net/net_session.h"

namespace vastaron::net {

void NetSession::clientEvent(const LinkEvent& e) {
  switch (e.kind) {
    case LinkEvent::Kind::opened: return sendHello(e.connection);
    case LinkEvent::Kind::unreachable:
      lastProblem_ = e.text;
      unreachable_ = true;
      return;
    case LinkEvent::Kind::closed:
      if (e.connection != peerConnection_) {
        lastProblem_ = e.text;
        return;
      }
      peerConnection_ = 0;
      if (state_ == SessionState::catchingUp || state_ == SessionState::playing)
        peerGone(e.text);
      else
        lastProblem_ = e.text;
      return;
    case LinkEvent::Kind::line: break;
  }
  if (e.connection != peerConnection_) return;
  Message m;
  try {
    m = parseLine(e.text);
  } catch (const ProtocolError& error) {
    return dropPeer(e.connection, error.what());
  }
  if (connectedToPeer()) return fromPeer(e.connection, m);
  answerHello(e.connection, m);
}

void NetSession::sendHello(int connection) {
  peerConnection_ = connection;
  Hello h;
  h.program = VASTARON_VERSION;
  h.wish = settings_.side == Side::joiner ? Wish::join : Wish::watch;
  h.code = settings_.code;
  if (settings_.side == Side::joiner) h.secret = settings_.secret;
  link_.send(connection, formatLine(h));
}

// The host's first line on a connection: a welcome or a refusal.
void NetSession::answerHello(int connection, const Message& m) {
  if (const auto* r = std::get_if<Refused>(&m)) {
    refusedReason_ = r->reason;
    link_.stopReconnecting();
    return;
  }
  const auto* w = std::get_if<Welcome>(&m);
  if (!w) return dropPeer(connection, "the host did not begin with a welcome");
  if (w->protocol != kProtocolVersion || w->program != VASTARON_VERSION) {
    refusedReason_ = "the host is vastaron " + w->program + " (network protocol " + std::to_string(w->protocol) +
                     "), this is vastaron " + VASTARON_VERSION;
    link_.stopReconnecting();
    return dropPeer(connection, refusedReason_);
  }
  if (w->player != me()) return dropPeer(connection, "the host gave another place in the game");
  if (welcomes_ > 0 && w->seed != settings_.seed) return dropPeer(connection, "the host plays another game now");
  if (!w->secret.empty()) {
    if (settings_.side != Side::joiner) return dropPeer(connection, "the host gave a watcher a seat's secret");
    settings_.secret = w->secret;
    if (settings_.keepSecret) settings_.keepSecret(w->secret);
  }
  welcomed(*w);
}

void NetSession::welcomed(const Welcome& w) {
  settings_.seed = w.seed;
  peerBye_.reset();
  // The host's journal comes first: keys this side already got must repeat
  // what it got, the rest is followed whoever typed it.
  resyncFrom_ = completed_;
  verifyAt_ = 0;
  pending_.clear();
  known_ = 0;
  replayEnd_ = std::max(replayEnd_, w.history);
  if (welcomes_ == 0)
    reach_.start(w.history, Clock::now());
  else
    reach_.took(w.history, Clock::now());
  enter(w.history > 0 ? SessionState::catchingUp : SessionState::playing);
  if (welcomes_ > 0) say("back in the game");
  ++welcomes_;
  setStatusText(settings_.side == Side::joiner ? "player 2 over the network, code " + settings_.code
                                               : "watching over the network, code " + settings_.code);
}

}  // namespace vastaron::net
