// One side of a networked game.
#include "platform/net/net_session.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "platform/common/key_sources.h"
#include "platform/common/record_file.h"
#include "screen/program_end.h"
#include "state/game.h"
#include "state/save_records.h"

namespace vastaron::net {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kGreetingTime = std::chrono::seconds(10);  // for a new connection's first line
constexpr auto kMarkEvery = std::chrono::milliseconds(50);
constexpr auto kSleepAtMost = std::chrono::milliseconds(100);
// What a peer may have sent ahead of the game: more is an attack, not a game.
constexpr std::size_t kMaxPendingKeys = 1u << 20;
constexpr std::size_t kMaxPendingHashes = 4096;

const char* sideName(Side s) {
  switch (s) {
    case Side::host: return "player1";
    case Side::joiner: return "player2";
    case Side::watcher: return "watcher";
  }
  return "?";
}

}  // namespace

NetSession::NetSession(Link& link, SessionSettings settings, Teller tell)
    : link_(link), settings_(std::move(settings)), tell_(std::move(tell)), lastSent_(Clock::now()) {}

void NetSession::attach(KeyJournal& journal) {
  journal_ = &journal;
  journal.addSource(*this);
  journal.addListener(*this);
  if (settings_.side == Side::host)
    setStatusText("waiting for player 2: vastaron --join " + settings_.address + " --code " + settings_.code);
}

int NetSession::me() const {
  switch (settings_.side) {
    case Side::host: return 1;
    case Side::joiner: return 2;
    case Side::watcher: return 0;
  }
  return 0;
}

bool NetSession::typistAt(std::uint64_t poll) const {
  if (settings_.side == Side::watcher || poll <= replayEnd_) return false;
  const int player = game_ && game_->state.currentPlayer == 2 ? 2 : 1;
  return player == me();
}

bool NetSession::connectedToPeer() const {
  if (settings_.side == Side::host) return playerConnection_ != 0;
  return playerConnection_ != 0 && welcomedNow_;
}

ProgramFunction NetSession::wrap(ProgramFunction program) {
  return [this, program = std::move(program)](Game& g) {
    struct Forget {
      NetSession& s;
      ~Forget() { s.game_ = nullptr; }
    } forget{*this};
    game_ = &g;
    ++generation_;
    program(g);
  };
}

// ---- the network's events

void NetSession::pump() {
  std::vector<LinkEvent> events;
  link_.take(events);
  for (const LinkEvent& e : events) {
    if (settings_.side == Side::host)
      hostEvent(e);
    else
      clientEvent(e);
  }
  if (settings_.side != Side::host) return;
  // A connection that says nothing is not kept waiting for.
  const auto now = Clock::now();
  for (auto it = peers_.begin(); it != peers_.end();) {
    const int id = it->first;
    const bool silent = !it->second.greeted && now - it->second.opened > kGreetingTime;
    ++it;
    if (silent) refuse(id, "no greeting came");
  }
}

void NetSession::hostEvent(const LinkEvent& e) {
  switch (e.kind) {
    case LinkEvent::Kind::opened: peers_[e.connection] = Peer{false, false, Clock::now()}; return;
    case LinkEvent::Kind::closed: {
      const auto it = peers_.find(e.connection);
      if (it == peers_.end()) return;
      const bool player = it->second.player;
      peers_.erase(it);
      if (player) peerGone(e.text);
      return;
    }
    case LinkEvent::Kind::line: break;
  }
  const auto it = peers_.find(e.connection);
  if (it == peers_.end()) return;
  Peer& peer = it->second;
  if (!peer.greeted) return greet(e.connection, peer, e.text);
  Message m;
  try {
    m = parseLine(e.text);
  } catch (const ProtocolError& error) {
    return dropPeer(e.connection, error.what());
  }
  if (!peer.player) {
    // A watcher has nothing to say but goodbye.
    if (!std::holds_alternative<Bye>(m)) dropPeer(e.connection, "a watcher sent a line of play");
    return;
  }
  fromPeer(e.connection, m);
}

void NetSession::greet(int connection, Peer& peer, const std::string& line) {
  Hello h;
  try {
    const Message m = parseLine(line);
    if (!std::holds_alternative<Hello>(m)) return refuse(connection, "not a vastaron greeting");
    h = std::get<Hello>(m);
  } catch (const ProtocolError& error) {
    return refuse(connection, std::string("not a vastaron greeting: ") + error.what());
  }
  if (h.protocol != kProtocolVersion || h.program != VASTARON_VERSION)
    return refuse(connection, std::string("this game is vastaron ") + VASTARON_VERSION + " (network protocol " +
                                  std::to_string(kProtocolVersion) + "), yours is vastaron " + h.program +
                                  " (network protocol " + std::to_string(h.protocol) + ")");
  // A wrong code learns nothing of the game, not even its seed.
  if (h.code != settings_.code) return refuse(connection, "wrong game code");
  if (h.wish == Wish::join && playerConnection_ != 0)
    return refuse(connection, "player 2 is already in this game (--watch follows it)");

  peer.greeted = true;
  peer.player = h.wish == Wish::join;
  Welcome w;
  w.program = VASTARON_VERSION;
  w.seed = settings_.seed;
  w.player = peer.player ? 2 : 0;
  w.history = completed_;
  link_.send(connection, formatLine(w));
  for (const KeyLine& k : history_) link_.send(connection, formatLine(k));
  for (const auto& [poll, value] : ownHashes_) link_.send(connection, formatLine(Hash{poll, value}));
  if (completed_ > 0) link_.send(connection, formatLine(Mark{completed_}));
  if (!peer.player) {
    say("a watcher came in");
    return;
  }
  playerConnection_ = connection;
  everJoined_ = true;
  byeCame_ = peerMissing_ = false;
  say("player 2 is in the game");
  setStatusText("playing over the network, code " + settings_.code);
}

void NetSession::refuse(int connection, const std::string& reason) {
  link_.send(connection, formatLine(Refused{reason}));
  link_.close(connection);
  peers_.erase(connection);
  say("refused a connection: " + reason);
}

void NetSession::clientEvent(const LinkEvent& e) {
  switch (e.kind) {
    case LinkEvent::Kind::opened: {
      playerConnection_ = e.connection;
      welcomedNow_ = false;
      Hello h;
      h.program = VASTARON_VERSION;
      h.wish = settings_.side == Side::joiner ? Wish::join : Wish::watch;
      h.code = settings_.code;
      link_.send(e.connection, formatLine(h));
      return;
    }
    case LinkEvent::Kind::closed:
      if (e.connection != playerConnection_) {
        lastProblem_ = e.text;
        return;
      }
      playerConnection_ = 0;
      if (welcomedNow_)
        peerGone(e.text);
      else
        lastProblem_ = e.text;
      welcomedNow_ = false;
      return;
    case LinkEvent::Kind::line: break;
  }
  if (e.connection != playerConnection_) return;
  Message m;
  try {
    m = parseLine(e.text);
  } catch (const ProtocolError& error) {
    return dropPeer(e.connection, error.what());
  }
  if (!welcomedNow_) {
    if (const auto* r = std::get_if<Refused>(&m)) {
      refusedReason_ = r->reason;
      link_.stopReconnecting();
      return;
    }
    const auto* w = std::get_if<Welcome>(&m);
    if (!w) return dropPeer(e.connection, "the host did not begin with a welcome");
    if (w->protocol != kProtocolVersion || w->program != VASTARON_VERSION) {
      refusedReason_ = "the host is vastaron " + w->program + " (network protocol " + std::to_string(w->protocol) +
                       "), this is vastaron " + VASTARON_VERSION;
      link_.stopReconnecting();
      return dropPeer(e.connection, refusedReason_);
    }
    if (w->player != me()) return dropPeer(e.connection, "the host gave another place in the game");
    if (everWelcomed_ && w->seed != settings_.seed) return dropPeer(e.connection, "the host plays another game now");
    return welcomed(*w);
  }
  fromPeer(e.connection, m);
}

void NetSession::welcomed(const Welcome& w) {
  settings_.seed = w.seed;
  welcomedNow_ = true;
  byeCame_ = peerMissing_ = false;
  // The host's journal comes first: keys this side already got must repeat
  // what it got, the rest is followed whoever typed it.
  resyncFrom_ = completed_;
  verifyAt_ = 0;
  pending_.clear();
  known_ = 0;
  replayEnd_ = std::max(replayEnd_, w.history);
  awaitingHistoryMark_ = w.history > 0;
  if (everWelcomed_) say("back in the game");
  everWelcomed_ = true;
  setStatusText(settings_.side == Side::joiner ? "player 2 over the network, code " + settings_.code
                                               : "watching over the network, code " + settings_.code);
}

void NetSession::fromPeer(int connection, const Message& m) {
  if (const auto* k = std::get_if<KeyLine>(&m)) return takeKey(connection, *k);
  if (const auto* mark = std::get_if<Mark>(&m)) return takeMark(connection, *mark);
  if (const auto* h = std::get_if<Hash>(&m)) {
    if (peerHashes_.size() >= kMaxPendingHashes) return dropPeer(connection, "too many hashes ahead of the game");
    return takeHash(*h);
  }
  if (const auto* d = std::get_if<Desync>(&m)) disagree(d->poll, false);
  if (const auto* b = std::get_if<Bye>(&m)) {
    byeCame_ = true;
    say((settings_.side == Side::host ? "player 2 left: " : "the host left: ") + b->reason);
    return;
  }
  dropPeer(connection, "a line out of place");
}

void NetSession::takeKey(int connection, const KeyLine& k) {
  if (k.poll <= known_)
    return dropPeer(connection, "its journal went backwards (a key at poll " + std::to_string(k.poll) +
                                    ", after poll " + std::to_string(known_) + " was done)");
  const bool history = settings_.side != Side::host && k.poll <= replayEnd_ && awaitingHistoryMark_;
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
}

void NetSession::takeMark(int connection, const Mark& m) {
  if (m.poll < known_)
    return dropPeer(connection, "its journal went backwards (mark " + std::to_string(m.poll) + " after poll " +
                                    std::to_string(known_) + ")");
  known_ = m.poll;
  if (!awaitingHistoryMark_ || m.poll < replayEnd_) return;
  awaitingHistoryMark_ = false;
  // Keys this side typed that the host never got are sent again.
  if (settings_.side == Side::joiner && resyncFrom_ > replayEnd_) {
    for (const KeyLine& k : history_)
      if (k.poll > replayEnd_ && k.player == 2) link_.send(playerConnection_, formatLine(k));
    link_.send(playerConnection_, formatLine(Mark{resyncFrom_}));
    lastMarkSent_ = resyncFrom_;
  }
}

// A turn changed at h.poll on the other side. Once this side has passed that
// poll, its turn must have changed there too, to the same game.
void NetSession::takeHash(const Hash& h) {
  if (h.poll > checkedPoll_) {
    peerHashes_[h.poll] = h.value;
    return;
  }
  const auto own = ownHashes_.find(h.poll);
  if (own == ownHashes_.end() || own->second != h.value) disagree(h.poll, true);
}

void NetSession::dropPeer(int connection, const std::string& why) {
  say(std::string(settings_.side == Side::host ? "closed a connection: " : "left the host: ") + why);
  link_.close(connection);
  if (settings_.side == Side::host) {
    const auto it = peers_.find(connection);
    if (it == peers_.end()) return;
    const bool player = it->second.player;
    peers_.erase(it);
    if (player) peerGone(why);
    return;
  }
  if (connection == playerConnection_) {
    playerConnection_ = 0;
    if (welcomedNow_) peerGone(why);
    welcomedNow_ = false;
  }
}

void NetSession::peerGone(const std::string& why) {
  peerMissing_ = true;
  missingSince_ = Clock::now();
  if (settings_.side == Side::host) {
    playerConnection_ = 0;
    // Keys the game has not reached are dropped with their connection: a
    // player who comes back types them again.
    pending_.clear();
    known_ = std::min(known_, completed_);
    setStatusText("player 2 has gone; waiting for a rejoin with code " + settings_.code);
  } else if (!byeCame_) {
    setStatusText("lost the host; trying again");
  }
  if (!why.empty() && !byeCame_) say("the connection dropped: " + why);
}

// ---- the game's polls

void NetSession::keysAt(const JournalPoll& p, std::vector<std::string>& out) {
  completed_ = p.number - 1;
  pump();
  checkTurn(p.number);
  sendProgress(p);
  if (typistAt(p.number)) {
    if (settings_.side == Side::host && !everJoined_) waitForJoiner();
    if (!pending_.empty() && pending_.front().poll <= p.number) dropPeer(playerConnection_, "it typed out of turn");
    if (!local_) return;
    std::vector<std::string> skipped;
    while (scriptSkip_ > 0 && local_->nextKeyDue(p) != kNoKeyDue) {
      local_->keysAt(JournalPoll{p.number, kScriptedKeyPolls}, skipped);
      --scriptSkip_;
    }
    local_->keysAt(p, out);
    return;
  }
  while (known_ < p.number) waitForPeer(p);
  while (!pending_.empty() && pending_.front().poll == p.number) {
    out.push_back(pending_.front().key);
    handedOut_.push_back(pending_.front().player);
    pending_.pop_front();
  }
}

std::uint64_t NetSession::nextKeyDue(const JournalPoll& p) const {
  if (typistAt(p.number + 1)) {
    if (settings_.side == Side::host && !everJoined_) return p.number + 1;
    return local_ ? local_->nextKeyDue(p) : p.number + 1;
  }
  if (!pending_.empty()) return std::max(pending_.front().poll, p.number + 1);
  return std::max(known_ + 1, p.number + 1);
}

bool NetSession::holdsKeyboard() const {
  if (!journal_) return true;
  if (settings_.side == Side::host && !everJoined_) return true;
  return !typistAt(journal_->current().number);
}

bool NetSession::catchingUp() const {
  if (!journal_ || typistAt(journal_->current().number + 1)) return false;
  return !pending_.empty() || known_ > journal_->current().number;
}

void NetSession::keyDelivered(std::uint64_t poll, const std::string& key) {
  int player = me();
  if (!handedOut_.empty()) {
    player = handedOut_.front();
    handedOut_.pop_front();
  }
  history_.push_back(KeyLine{poll, player, key});
  lastKeyPoll_ = poll;
  if (player == me())
    sendToPeers(formatLine(history_.back()), true);
  else if (settings_.side == Side::host)
    sendToPeers(formatLine(history_.back()), false);
}

// What the host sends goes to player 2 (when `toPlayer`) and to every
// watcher; what a joiner sends goes to the host. A watcher sends nothing.
void NetSession::sendToPeers(const std::string& line, bool toPlayer) {
  lastSent_ = Clock::now();
  if (settings_.side == Side::watcher) return;
  if (settings_.side == Side::joiner) {
    if (connectedToPeer()) link_.send(playerConnection_, line);
    return;
  }
  for (const auto& [id, peer] : peers_)
    if (peer.greeted && (toPlayer || !peer.player)) link_.send(id, line);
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
  sendToPeers(formatLine(Mark{poll}), true);
}

void NetSession::checkTurn(std::uint64_t poll) {
  checkedPoll_ = poll;
  const auto theirs = peerHashes_.find(poll);
  std::optional<std::uint64_t> value;
  if (game_) {
    const int player = game_->state.currentPlayer;
    if (hashedGeneration_ != generation_) {
      hashedGeneration_ = generation_;
      lastPlayer_ = player;
    } else if (player != lastPlayer_) {
      lastPlayer_ = player;
      value = hashText(persistentStateText(game_->state));
      ownHashes_[poll] = *value;
      sendToPeers(formatLine(Hash{poll, *value}), true);
    }
  }
  if (theirs == peerHashes_.end()) return;
  const bool same = value && theirs->second == *value;
  peerHashes_.erase(theirs);
  if (!same) disagree(poll, true);
}

void NetSession::disagree(std::uint64_t poll, bool foundHere) {
  if (foundHere && settings_.side != Side::watcher) sendToPeers(formatLine(Desync{poll}), true);
  const std::string record = writeRecord();
  throw Disagreement(std::string(foundHere ? "this machine and the other" : "the other machine says the two") +
                     " no longer agree about the game (at the change of turn at poll " + std::to_string(poll) +
                     "); this side's record of the game is " + record);
}

// Written with stdio: the browser's page is built without the file streams.
std::string NetSession::writeRecord() const {
  std::string path = settings_.recordDirectory;
  if (!path.empty() && path.back() != '/') path += '/';
  path += std::string("vastaron-disagreement-") + sideName(settings_.side) + ".rec";
  std::string text = std::string(kRecordHeader) + "\nseed " + std::to_string(settings_.seed) + "\n";
  for (const KeyLine& k : history_) text += recordLine(k.poll, k.key) + "\n";
  std::FILE* out = std::fopen(path.c_str(), "wb");
  bool written = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
  if (out && std::fclose(out) != 0) written = false;
  return written ? path : path + " (which could not be written)";
}

// ---- waiting

void NetSession::waitForPeer(const JournalPoll& p) {
  // The other side may be waiting for this one's last keys.
  sendMark(p.number - 1);
  for (;;) {
    pump();
    if (known_ >= p.number) return;
    const bool connected = connectedToPeer();
    const bool leftForGood = byeCame_ && !connected;
    const bool waitedEnough = peerMissing_ && !connected && waitedLongerThanAllowed(missingSince_);
    if ((leftForGood && settings_.endWhenPeerLeaves) || waitedEnough) {
      peerLeft_ = true;
      throw ProgramEnd{ProgramEnd::Reason::ScriptEnded};
    }
    idle();
  }
}

void NetSession::waitForJoiner() {
  const auto start = Clock::now();
  while (!everJoined_) {
    pump();
    if (everJoined_) return;
    if (waitedLongerThanAllowed(start)) {
      say("no player 2 came");
      peerLeft_ = true;
      throw ProgramEnd{ProgramEnd::Reason::ScriptEnded};
    }
    idle();
  }
}

bool NetSession::waitedLongerThanAllowed(std::chrono::steady_clock::time_point since) const {
  // Forever is the largest wait there is; it would not fit in the clock's own unit.
  if (settings_.peerWait == std::chrono::milliseconds::max()) return false;
  return Clock::now() - since >= settings_.peerWait;
}

void NetSession::idle() {
  if (idle_)
    idle_();
  else
    link_.wait(kSleepAtMost);
}

bool NetSession::awaitWelcome(std::chrono::milliseconds most, std::string& problem) {
  const auto deadline = Clock::now() + most;
  while (!welcomedNow_) {
    pump();
    if (!refusedReason_.empty()) {
      problem = "the host refused: " + refusedReason_;
      return false;
    }
    if (welcomedNow_) break;
    if (Clock::now() >= deadline) {
      problem = "no answer from the host" + (lastProblem_.empty() ? std::string() : " (" + lastProblem_ + ")");
      return false;
    }
    link_.wait(kSleepAtMost);
  }
  return true;
}

void NetSession::finish(const std::string& reason) {
  pump();
  if (journal_) sendMark(journal_->current().number);
  sendToPeers(formatLine(Bye{reason}), true);
}

// ---- what the player is told

void NetSession::say(const std::string& text) {
  if (tell_) tell_("vastaron: " + text);
}

void NetSession::setStatusText(const std::string& text) {
  if (text == statusText_) return;
  statusText_ = text;
  say(text);
  if (status_) status_(text);
}

}  // namespace vastaron::net
