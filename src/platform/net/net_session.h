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
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/common/key_journal.h"
#include "platform/common/program_loop.h"
#include "platform/net/net_link.h"
#include "platform/net/net_protocol.h"

namespace vastaron::net {

enum class Side { host, joiner, watcher };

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
};

// The two machines no longer agree about the game, or the other side said so.
struct Disagreement : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Takes each line a player should see ("vastaron: ..."), without its line
// end; the program prints it at once.
using Teller = std::function<void(const std::string& line)>;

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

  // The program, keeping track of the game that is running (a restart makes
  // a new one).
  ProgramFunction wrap(ProgramFunction program);
  // This side's game has ended: the other side is told how far it got and
  // that it went.
  void finish(const std::string& reason);
  // The game ended because the other side had gone.
  bool peerLeft() const { return peerLeft_; }

  void keysAt(const JournalPoll& p, std::vector<std::string>& out) override;
  std::uint64_t nextKeyDue(const JournalPoll& p) const override;
  bool holdsKeyboard() const override;
  bool catchingUp() const override;
  void keyDelivered(std::uint64_t poll, const std::string& key) override;

 private:
  struct Peer {
    bool greeted = false;  // its first line was taken
    bool player = false;   // player 2 (else a watcher)
    std::chrono::steady_clock::time_point opened;
  };

  int me() const;  // 1 the host, 2 the joiner, 0 a watcher
  int remotePlayer() const { return settings_.side == Side::host ? 2 : 1; }
  bool typistAt(std::uint64_t poll) const;
  bool connectedToPeer() const;

  void pump();
  void hostEvent(const LinkEvent& e);
  void clientEvent(const LinkEvent& e);
  void greet(int connection, Peer& peer, const std::string& line);
  void refuse(int connection, const std::string& reason);
  void welcomed(const Welcome& w);
  void fromPeer(int connection, const Message& m);
  void takeKey(int connection, const KeyLine& k);
  void takeMark(int connection, const Mark& m);
  void takeHash(const Hash& h);
  void dropPeer(int connection, const std::string& why);
  void peerGone(const std::string& why);

  void sendToPeers(const std::string& line, bool watchersToo);
  void sendProgress(const JournalPoll& p);
  void sendMark(std::uint64_t poll);
  void checkTurn(std::uint64_t poll);
  [[noreturn]] void disagree(std::uint64_t poll, bool foundHere);
  std::string writeRecord() const;
  void waitForPeer(const JournalPoll& p);
  void waitForJoiner();
  void idle();
  bool waitedLongerThanAllowed(std::chrono::steady_clock::time_point since) const;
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

  // The host's connections; a joiner's or watcher's one connection.
  std::map<int, Peer> peers_;
  int playerConnection_ = 0;  // the host's player 2, or a client's host
  bool everJoined_ = false;
  bool welcomedNow_ = false;  // a client: this connection's welcome came
  bool everWelcomed_ = false;
  std::string refusedReason_, lastProblem_;
  bool byeCame_ = false;  // the peer said goodbye
  bool peerMissing_ = false;
  std::chrono::steady_clock::time_point missingSince_;
  bool peerLeft_ = false;

  // The journal as this side knows it.
  std::uint64_t completed_ = 0;   // the last poll the game is done with
  std::uint64_t known_ = 0;       // every key the peer typed up to this poll is here
  std::deque<KeyLine> pending_;   // the peer's keys, not yet reached
  std::vector<KeyLine> history_;  // every key the game got, who typed it
  std::deque<int> handedOut_;     // players of the peer's keys just given to the journal
  std::uint64_t replayEnd_ = 0;   // a client follows the host's journal up to here, whoever typed
  std::uint64_t resyncFrom_ = 0;  // a client's last poll at its welcome
  std::size_t verifyAt_ = 0;      // the next key of history_ the host's journal must repeat
  bool awaitingHistoryMark_ = false;
  std::size_t scriptSkip_ = 0;  // script keys the game already got from this side

  std::uint64_t lastMarkSent_ = 0;
  std::uint64_t lastKeyPoll_ = 0;
  bool markedWait_ = false;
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
