// The lockstep, the same on every side: the peer's keys and marks are taken
// (each only for a poll the peer's game may have reached, and never going
// back), this side's keys and marks are sent, and at each poll this side
// either types or follows the peer.
#include <algorithm>

#include "platform/common/key_sources.h"
#include "platform/net/net_session.h"
#include "screen/program_end.h"

namespace vastaron::net {
namespace {

constexpr auto kMarkEvery = std::chrono::milliseconds(50);
// What a peer may have sent ahead of the game: more is an attack, not a game.
constexpr std::size_t kMaxPendingKeys = 1u << 20;

}  // namespace

void NetSession::fromPeer(int connection, const Message& m) {
  if (const auto* k = std::get_if<KeyLine>(&m)) return takeKey(connection, *k);
  if (const auto* mark = std::get_if<Mark>(&m)) return takeMark(connection, *mark);
  if (const auto* h = std::get_if<Hash>(&m)) {
    if (!reachable(connection, h->poll)) return;
    return takeHash(*h);
  }
  if (const auto* d = std::get_if<Desync>(&m)) disagree(d->poll, false);
  if (const auto* b = std::get_if<Bye>(&m)) {
    peerBye_ = b->reason;
    say((settings_.side == Side::host ? "player 2 left: " : "the host left: ") + b->reason);
    if (settings_.side != Side::host) setStatusText("the host has left the game");
    return;
  }
  dropPeer(connection, "a line out of place");
}

// False, with the connection closed, for a poll beyond what the peer's game
// can have reached: a peer that claims more would make this side jump there.
bool NetSession::reachable(int connection, std::uint64_t poll) {
  if (reach_.mayHaveReached(poll, Clock::now())) return true;
  dropPeer(connection, "poll " + std::to_string(poll) + " is further than its game can have got");
  return false;
}

void NetSession::takeKey(int connection, const KeyLine& k) {
  if (k.poll <= known_)
    return dropPeer(connection, "its journal went backwards (a key at poll " + std::to_string(k.poll) +
                                    ", after poll " + std::to_string(known_) + " was done)");
  if (!reachable(connection, k.poll)) return;
  const bool history = settings_.side != Side::host && k.poll <= replayEnd_ && state_ == SessionState::catchingUp;
  const bool allowed = settings_.side == Side::watcher || history || k.player == remotePlayer();
  if (!allowed) return dropPeer(connection, "a key of player " + std::to_string(k.player) + " it may not type");
  if (settings_.side != Side::host && k.poll <= resyncFrom_) {
    // A key this side's game already got: the host's journal must agree.
    while (verifyAt_ < history_.size() && history_[verifyAt_].poll < k.poll) ++verifyAt_;
    const bool same =
        verifyAt_ < history_.size() && history_[verifyAt_].poll == k.poll && history_[verifyAt_].key == k.key;
    if (!same) disagree(k.poll, true);
    ++verifyAt_;
    return;
  }
  if (pending_.size() >= kMaxPendingKeys) return dropPeer(connection, "too many keys ahead of the game");
  if (history && k.player == 2 && settings_.side == Side::joiner) ++scriptSkip_;
  pending_.push_back(k);
  known_ = std::max(known_, k.poll - 1);
  reach_.took(k.poll, Clock::now());
}

void NetSession::takeMark(int connection, const Mark& m) {
  if (m.poll < known_)
    return dropPeer(connection, "its journal went backwards (mark " + std::to_string(m.poll) + " after poll " +
                                    std::to_string(known_) + ")");
  if (!reachable(connection, m.poll)) return;
  known_ = m.poll;
  reach_.took(m.poll, Clock::now());
  if (state_ != SessionState::catchingUp || m.poll < replayEnd_) return;
  enter(SessionState::playing);
  resendAfterCatchingUp();
}

// Keys this joiner typed that the host never got are sent again.
void NetSession::resendAfterCatchingUp() {
  if (settings_.side != Side::joiner || resyncFrom_ <= replayEnd_) return;
  for (const KeyLine& k : history_)
    if (k.poll > replayEnd_ && k.player == 2) link_.send(peerConnection_, formatLine(k));
  link_.send(peerConnection_, formatLine(Mark{resyncFrom_}));
  lastMarkSent_ = resyncFrom_;
}

void NetSession::dropPeer(int connection, const std::string& why) {
  say(std::string(settings_.side == Side::host ? "closed a connection: " : "left the host: ") + why);
  link_.close(connection);
  if (settings_.side == Side::host) {
    const auto it = peers_.find(connection);
    if (it == peers_.end()) return;
    peers_.erase(it);
    if (connection == peerConnection_) peerGone(why);
    return;
  }
  if (connection != peerConnection_) return;
  const bool wasIn = connectedToPeer();
  peerConnection_ = 0;
  if (wasIn) peerGone(why);
}

void NetSession::peerGone(const std::string& why) {
  enter(SessionState::waitingForPeer);
  if (settings_.side == Side::host) {
    peerConnection_ = 0;
    seat_.connection = 0;
    // Keys the game has not reached are dropped with their connection: a
    // player who comes back types them again.
    pending_.clear();
    known_ = std::min(known_, completed_);
    setStatusText("player 2 has gone; waiting for a rejoin with code " + settings_.code);
  } else if (!peerBye_) {
    setStatusText("lost the host; trying again");
  }
  if (!why.empty() && !peerBye_) say("the connection dropped: " + why);
}

// What the host sends goes to player 2 (unless the audience is the watchers
// alone) and to every watcher; what a joiner sends goes to the host. A
// watcher sends nothing.
void NetSession::sendToPeers(const std::string& line, Audience audience) {
  lastSent_ = Clock::now();
  if (settings_.side == Side::watcher) return;
  if (settings_.side == Side::joiner) {
    if (connectedToPeer()) link_.send(peerConnection_, line);
    return;
  }
  for (const auto& [id, peer] : peers_) {
    const bool hears =
        peer.kind == Peer::Kind::watcher || (peer.kind == Peer::Kind::player && audience == Audience::everyone);
    if (hears) link_.send(id, line);
  }
}

void NetSession::sendProgress(const JournalPoll& p) {
  if (p.emptyPolls < static_cast<std::uint64_t>(kScriptedKeyPolls)) markedWait_ = false;
  const std::uint64_t done = p.number - 1;
  if (done <= lastMarkSent_ || done <= replayEnd_) return;
  bool due = lastKeyPoll_ == done;
  if (!markedWait_ && p.emptyPolls >= static_cast<std::uint64_t>(kScriptedKeyPolls)) {
    markedWait_ = true;
    due = true;
  }
  // Now and then in a long stretch of polls, so the other side's screen
  // follows a game busy drawing.
  if (!due && ++pollsSinceClock_ >= 256) {
    pollsSinceClock_ = 0;
    due = Clock::now() - lastSent_ >= kMarkEvery;
  }
  if (due) sendMark(done);
}

void NetSession::sendMark(std::uint64_t poll) {
  if (poll <= lastMarkSent_ || poll <= replayEnd_) return;
  lastMarkSent_ = poll;
  sendToPeers(formatLine(Mark{poll}), Audience::everyone);
}

// This side's turn to type: its script's keys, or none (the device's keys
// reach the game by themselves). A joiner whose host said goodbye types no
// more: its game ends as the host's did.
void NetSession::typeHere(const JournalPoll& p, std::vector<std::string>& out) {
  if (settings_.side == Side::host && !seat_.taken) waitForJoiner();
  if (settings_.side != Side::host && peerBye_ && settings_.endWhenPeerLeaves) {
    enter(SessionState::ended);
    throw ProgramEnd{ProgramEnd::Reason::ScriptEnded};
  }
  if (!pending_.empty() && pending_.front().poll <= p.number) dropPeer(peerConnection_, "it typed out of turn");
  if (!local_) return;
  std::vector<std::string> skipped;
  while (scriptSkip_ > 0 && local_->nextKeyDue(p) != kNoKeyDue) {
    local_->keysAt(JournalPoll{p.number, kScriptedKeyPolls}, skipped);
    --scriptSkip_;
  }
  local_->keysAt(p, out);
}

// The peer's turn: wait until every key it typed at this poll is here.
void NetSession::followPeer(const JournalPoll& p, std::vector<std::string>& out) {
  while (known_ < p.number) waitForPeer(p);
  while (!pending_.empty() && pending_.front().poll == p.number) {
    out.push_back(pending_.front().key);
    handedOut_.push_back(pending_.front().player);
    pending_.pop_front();
  }
}

}  // namespace vastaron::net
