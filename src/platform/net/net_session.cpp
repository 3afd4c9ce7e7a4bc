// One side of a networked game: its states, the journal's questions, and its
// waits for the other side.
#include "platform/net/net_session.h"

#include <algorithm>

#include "platform/common/key_sources.h"
#include "screen/program_end.h"
#include "state/game.h"

namespace vastaron::net {
namespace {

// Keeps two machines' games in step by feeding the key journal from the player here or from the
// peer. At each poll keysAt first takes in what the link has brought, then typistAt decides
// whether this side types or follows. Keys the journal delivers come back through keyDelivered,
// which adds them to history_ and passes them on where needed. known_ is how far the peer's keys
// are complete; waitForPeer pumps the link until it covers the wanted poll, or gives up by
// throwing ProgramEnd. attach must come before the journal can ask anything, and wrap lends the
// running game to the session.
constexpr auto kSleepAtMost = std::chrono::milliseconds(100);

}  // namespace

NetSession::NetSession(Link& link, SessionSettings settings, Teller tell)
    : link_(link), settings_(std::move(settings)), tell_(std::move(tell)), lastSent_(Clock::now()) {
  reach_.start(0, Clock::now());
}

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
  // Without a game, or with a currentPlayer other than 2, the turn counts as player 1's, so the
  // host types.
  const int player = game_ && game_->state.currentPlayer == 2 ? 2 : 1;
  return player == me();
}

bool NetSession::connectedToPeer() const {
  if (peerConnection_ == 0) return false;
  // For a joiner or watcher an open connection is not enough: awaitWelcome relies on this staying
  // false until the state has moved on.
  return settings_.side == Side::host || state_ == SessionState::catchingUp || state_ == SessionState::playing;
}

void NetSession::enter(SessionState state) {
  // Set on the way in only, so entering the same state again does not start the wait afresh.
  if (state == SessionState::waitingForPeer && state_ != SessionState::waitingForPeer) missingSince_ = Clock::now();
  state_ = state;
}

ProgramFunction NetSession::wrap(ProgramFunction program) {
  return [this, program = std::move(program)](Game& g) {
    struct Forget {
      NetSession& s;
      // Runs also when the program leaves by an exception, such as the ProgramEnd thrown in
      // waitForPeer, so game_ is not left pointing to a finished game.
      ~Forget() { s.game_ = nullptr; }
    } forget{*this};
    game_ = &g;
    ++generation_;
    program(g);
  };
}

void NetSession::pump() {
  std::vector<LinkEvent> events;
  link_.take(events);
  for (const LinkEvent& e : events) {
    if (settings_.side == Side::host)
      hostEvent(e);
    else
      clientEvent(e);
  }
}

// ---- the game's polls

void NetSession::keysAt(const JournalPoll& p, std::vector<std::string>& out) {
  completed_ = p.number - 1;
  pump();
  checkTurn(p.number);
  sendProgress(p);
  if (typistAt(p.number))
    typeHere(p, out);
  else
    followPeer(p, out);
}

std::uint64_t NetSession::nextKeyDue(const JournalPoll& p) const {
  if (typistAt(p.number + 1)) {
    if (settings_.side == Side::host && !seat_.taken) return p.number + 1;
    return local_ ? local_->nextKeyDue(p) : p.number + 1;
  }
  if (!pending_.empty()) return std::max(pending_.front().poll, p.number + 1);
  // No key is pending, so the polls up to known_ need no asking: with known_ at 50 and the game at
  // poll 20, the answer is 51.
  return std::max(known_ + 1, p.number + 1);
}

bool NetSession::holdsKeyboard() const {
  if (!journal_) return true;
  if (settings_.side == Side::host && !seat_.taken) return true;
  return !typistAt(journal_->current().number);
}

bool NetSession::catchingUp() const {
  if (!journal_ || typistAt(journal_->current().number + 1)) return false;
  return !pending_.empty() || known_ > journal_->current().number;
}

// A key this side typed goes to the peer; one that came from the peer (the
// host's history while catching up among them) is never sent back, and the
// host passes player 2's on to the watchers.
void NetSession::keyDelivered(std::uint64_t poll, const std::string& key) {
  // An empty handedOut_ means the key was typed here, so its player is me(). Otherwise the front
  // entry names the player and is dropped, so the entries must stand in the order the journal
  // delivers the keys.
  const bool fromPeer = !handedOut_.empty();
  const int player = fromPeer ? handedOut_.front() : me();
  if (fromPeer) handedOut_.pop_front();
  history_.push_back(KeyLine{poll, player, key});
  lastKeyPoll_ = poll;
  if (!fromPeer)
    sendToPeers(formatLine(history_.back()), Audience::everyone);
  else if (settings_.side == Side::host)
    sendToPeers(formatLine(history_.back()), Audience::watchersOnly);
}

// ---- waiting

void NetSession::waitForPeer(const JournalPoll& p) {
  // The other side may be waiting for this one's last keys.
  sendMark(p.number - 1);
  for (;;) {
    pump();
    // Asked before the connection is looked at, so polls already covered are still played after
    // the peer has gone.
    if (known_ >= p.number) return;
    const bool connected = connectedToPeer();
    const bool leftForGood = (peerBye_ && !connected && settings_.endWhenPeerLeaves) || state_ == SessionState::ended;
    // The limit counts only while the peer is away; a connected one may take as long as it likes
    // over its turn.
    const bool waitedEnough =
        state_ == SessionState::waitingForPeer && !connected && waitedLongerThanAllowed(missingSince_);
    if (leftForGood || waitedEnough) {
      enter(SessionState::ended);
      throw ProgramEnd{ProgramEnd::Reason::ScriptEnded};
    }
    idle();
  }
}

void NetSession::waitForJoiner() {
  const auto start = Clock::now();
  while (!seat_.taken) {
    pump();
    if (seat_.taken) return;
    if (waitedLongerThanAllowed(start)) {
      say("no player 2 came");
      enter(SessionState::ended);
      throw ProgramEnd{ProgramEnd::Reason::ScriptEnded};
    }
    idle();
  }
}

bool NetSession::waitedLongerThanAllowed(Clock::time_point since) const {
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
  while (!connectedToPeer()) {
    pump();
    if (!refusedReason_.empty()) {
      problem = "the host refused: " + refusedReason_;
      return false;
    }
    // A welcome taken in by this pump wins over a deadline that passed meanwhile.
    if (connectedToPeer()) break;
    if (unreachable_) {
      problem = "cannot reach it: " + lastProblem_;
      return false;
    }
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
  // The mark goes out before the bye, so the peer learns that this side's keys are complete up to
  // here before it hears of the end.
  if (journal_) sendMark(journal_->current().number);
  sendToPeers(formatLine(Bye{reason}), Audience::everyone);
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
