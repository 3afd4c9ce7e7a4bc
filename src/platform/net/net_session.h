// One side of a game played over the network, in lockstep over the key
// journal. Both machines run the same game from the same seed; only journal
// lines cross. At each poll the machine of the player whose turn it is types
// (its keyboard, or its key script), and every key it types goes to the other
// side with its poll number; the other side's game does not pass a poll until
// it knows every key typed there, so each key lands at the same poll on both.
//
// Who types: the player whose turn it is (the game's current player); before
// the first turn (the title, the overview) player 1, the host; after player
// 2's turn, until player 1's next turn begins, player 2 (the end-of-round
// save menu, the overview after a restore). The F1 box belongs to whoever
// typed F1, that is the player whose turn it is. A watcher never types.
//
// A session passes through these states (SessionState): connecting (a host
// before player 2 first came, a client before its welcome), catching up (a
// client following the host's journal up to the welcome's history), playing,
// waiting for its peer (whose connection dropped), and ended (the peer said
// goodbye or was given up on). The host's side (net_host_side.cpp) keeps the
// seats and refuses strangers by the rules of net_rules.h; a client's side
// (net_client_side.cpp) greets and follows its welcome; the lockstep itself
// (net_lockstep.cpp) and the agreement of the two games (net_agreement.cpp)
// are the same on every side.
//
// It is one more key source of the journal (and one of its listeners); the
// game does not know it exists. Everything it reads from the network is
// checked: a line that is not right ends that connection, and the game goes
// on waiting.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/common/key_journal.h"
#include "platform/common/program_loop.h"
#include "platform/net/net_link.h"
#include "platform/net/net_protocol.h"
#include "platform/net/net_rules.h"

namespace vastaron::net {

enum class Side { host, joiner, watcher };

enum class SessionState { connecting, catchingUp, playing, waitingForPeer, ended };

struct SessionSettings {
  Side side = Side::host;
  std::string code;                   // the game code, in its normal form
  std::uint64_t seed = 1;             // the host's; a joiner or watcher learns it from the welcome
  std::string recordDirectory = ".";  // where a disagreement leaves its record file
  // How long to wait for a peer whose connection dropped without a goodbye
  // before the game ends as left by it; forever in the window.
  std::chrono::milliseconds peerWait = std::chrono::milliseconds::max();
  // True: the game ends at once when the peer it waits on has said goodbye
  // (headless, and a joiner or watcher whose host has gone). False: the host
  // in its window waits for player 2 to come back.
  bool endWhenPeerLeaves = true;
  std::string address;  // the host's: where to join, as it is printed
  // The host's: how many may watch at once.
  std::size_t maxWatchers = kDefaultMaxWatchers;
  // A joiner's: the secret of its seat from an earlier run ("" for none), and
  // where a new one is kept (the data folder, the page's storage). The secret
  // is never told in what the player sees.
  std::string secret;
  std::function<void(const std::string& secret)> keepSecret;
};

// The two machines no longer agree about the game, or the other side said so.
struct Disagreement : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Takes each line a player should see ("vastaron: ..."), without its line
// end; the program prints it at once.
using Teller = std::function<void(const std::string& line)>;

// Who hears a line the host sends: player 2 and every watcher, or the
// watchers alone (a key that came from player 2, who has it already).
enum class Audience { everyone, watchersOnly };

class NetSession : public KeySource, public KeyListener {
 public:
  NetSession(Link& link, SessionSettings settings, Teller tell);

  // Becomes a source and a listener of `journal`; it must be the journal's
  // last source, and no other source may be added.
  void attach(KeyJournal& journal);
  // The keys typed on this side by a script (headless); without it, the
  // device's keys are this side's, and they reach the game only while this
  // side types.
  void setLocalKeys(KeySource* keys) { local_ = keys; }
  // Called over and over while the game waits for the network (the window
  // shows its frames and takes its events); without it the wait sleeps until
  // a line comes.
  void setIdle(std::function<void()> idle) { idle_ = std::move(idle); }
  // Told a short status whenever the connection's state changes (the window
  // shows it in its title).
  void setStatus(std::function<void(const std::string&)> status) { status_ = std::move(status); }

  // A joiner or watcher: waits for the host's welcome. False, with the reason
  // in `problem`, when the host refused or could not be reached in `most`.
  bool awaitWelcome(std::chrono::milliseconds most, std::string& problem);
  // The game's first seed: the host's own, or the one its welcome gave.
  std::uint64_t seed() const { return settings_.seed; }
  SessionState state() const { return state_; }

  // The program, keeping track of the game that is running (a restart makes
  // a new one).
  ProgramFunction wrap(ProgramFunction program);
  // This side's game has ended: the other side is told how far it got and
  // that it went.
  void finish(const std::string& reason);
  // The game ended because the other side had gone.
  bool peerLeft() const { return state_ == SessionState::ended; }

  void keysAt(const JournalPoll& p, std::vector<std::string>& out) override;
  std::uint64_t nextKeyDue(const JournalPoll& p) const override;
  bool holdsKeyboard() const override;
  bool catchingUp() const override;
  void keyDelivered(std::uint64_t poll, const std::string& key) override;

 private:
  // A connection of the host's.
  struct Peer {
    enum class Kind { unknown, player, watcher } kind = Kind::unknown;
    std::string source;
    Clock::time_point opened;
  };

  int me() const;  // 1 the host, 2 the joiner, 0 a watcher
  int remotePlayer() const { return settings_.side == Side::host ? 2 : 1; }
  bool typistAt(std::uint64_t poll) const;
  bool connectedToPeer() const;
  void enter(SessionState state);

  // The network's events.
  void pump();
  // net_host_side.cpp
  void hostEvent(const LinkEvent& e);
  void greet(int connection, Peer& peer, const std::string& line);
  void refuse(int connection, std::string_view reason, const std::string& logged);
  void welcome(int connection, Peer& peer, const std::string& secret);
  std::size_t watcherCount() const;
  // net_client_side.cpp
  void clientEvent(const LinkEvent& e);
  void sendHello(int connection);
  void answerHello(int connection, const Message& m);
  void welcomed(const Welcome& w);
  // net_lockstep.cpp
  void fromPeer(int connection, const Message& m);
  void takeKey(int connection, const KeyLine& k);
  void takeMark(int connection, const Mark& m);
  void resendAfterCatchingUp();
  bool reachable(int connection, std::uint64_t poll);
  void dropPeer(int connection, const std::string& why);
  void peerGone(const std::string& why);
  void sendToPeers(const std::string& line, Audience audience);
  void sendProgress(const JournalPoll& p);
  void sendMark(std::uint64_t poll);
  void typeHere(const JournalPoll& p, std::vector<std::string>& out);
  void followPeer(const JournalPoll& p, std::vector<std::string>& out);
  // net_agreement.cpp
  void takeHash(const Hash& h);
  void checkTurn(std::uint64_t poll);
  [[noreturn]] void disagree(std::uint64_t poll, bool foundHere);
  std::string writeRecord() const;
  // Waiting.
  void waitForPeer(const JournalPoll& p);
  void waitForJoiner();
  void idle();
  bool waitedLongerThanAllowed(Clock::time_point since) const;
  void say(const std::string& text);
  void setStatusText(const std::string& text);

  Link& link_;
  SessionSettings settings_;
  Teller tell_;
  const KeyJournal* journal_ = nullptr;
  KeySource* local_ = nullptr;
  std::function<void()> idle_;
  std::function<void(const std::string&)> status_;
  std::string statusText_;

  SessionState state_ = SessionState::connecting;
  std::chrono::steady_clock::time_point missingSince_;  // waitingForPeer: since when
  std::optional<std::string> peerBye_;                  // the peer said goodbye, why

  // The host's connections and its seat for player 2; a client's one
  // connection to its host.
  std::map<int, Peer> peers_;
  Seat seat_;
  GuessBackoff guesses_;
  int peerConnection_ = 0;  // the host's player 2 (0 while away), or a client's host
  int welcomes_ = 0;        // a client: welcomes it got, over every connection
  std::string refusedReason_, lastProblem_;
  bool unreachable_ = false;  // a client's link never reached the host and gave up

  // The journal as this side knows it.
  std::uint64_t completed_ = 0;   // the last poll the game is done with
  std::uint64_t known_ = 0;       // every key the peer typed up to this poll is here
  PollReach reach_;               // how far the peer's game may have got
  std::deque<KeyLine> pending_;   // the peer's keys, not yet reached
  std::vector<KeyLine> history_;  // every key the game got, who typed it
  std::deque<int> handedOut_;     // players of the peer's keys just given to the journal
  std::uint64_t replayEnd_ = 0;   // a client follows the host's journal up to here, whoever typed
  std::uint64_t resyncFrom_ = 0;  // a client's last poll at its welcome
  std::size_t verifyAt_ = 0;      // the next key of history_ the host's journal must repeat
  std::size_t scriptSkip_ = 0;    // script keys the game already got from this side

  std::uint64_t lastMarkSent_ = 0;
  std::uint64_t lastKeyPoll_ = 0;
  bool markedWait_ = false;  // this wait's mark is sent
  std::chrono::steady_clock::time_point lastSent_;
  unsigned pollsSinceClock_ = 0;

  // Agreement: the saved game's hash at every change of turn.
  Game* game_ = nullptr;
  std::uint64_t generation_ = 0, hashedGeneration_ = 0;
  int lastPlayer_ = 0;
  std::uint64_t checkedPoll_ = 0;  // the last poll whose change of turn was looked at
  std::map<std::uint64_t, std::uint64_t> ownHashes_, peerHashes_;
};

}  // namespace vastaron::net
