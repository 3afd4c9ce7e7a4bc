// The games the server holds in memory: those someone is connected to, or
// whose store jobs are still running. A game nobody is connected to is only
// in the store, and costs no memory.
//
// The server does not play the game: it keeps each seat's lines in order,
// stores them, and passes each line on to the other seat and the watchers
// once it is stored. What it checks is what it can know without the game:
// a seat types only as itself, its keys and marks never go backwards, a game
// stays within its size bound. Whose turn it is, the players' own programs
// check, for every key, live or from the stored journal.
//
// Everything here runs on the network thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/net/net_rules.h"
#include "platform/server/game_store.h"
#include "platform/server/rate_limit.h"
#include "platform/server/server_config.h"
#include "platform/server/server_log.h"
#include "platform/server/store_worker.h"

namespace vastaron::server {

// One connection, as the games see it.
class Peer {
 public:
  virtual ~Peer() = default;
  virtual void sendLine(const std::string& line) = 0;
  // Sends what is queued and `last` (when not ""), then closes.
  virtual void closeAfter(const std::string& last) = 0;
  virtual const std::string& address() const = 0;

  // Where the games have put it.
  struct Place {
    enum class Stage { greeting, joining, playing, gone } stage = Stage::greeting;
    std::string code;
    int seat = 0;                // 1, 2, or 0 for a watcher
    std::uint64_t markSent = 0;  // the last mark it was sent
    RateLimit::Clock::time_point bucketAt{};
    double lineTokens = 0;
  } place;
};

struct ServerCounts {
  std::uint64_t keysRelayed = 0, linesStored = 0, gamesCreated = 0;
  std::uint64_t refusedCode = 0, refusedSeat = 0, refusedRate = 0, refusedOther = 0, dropped = 0;
};

class Rooms {
 public:
  using Post = std::function<void(std::function<void()>)>;
  Rooms(StoreWorker& store, const ServerLimits& limits, ServerLog& log, Post post);

  // A new game; `done` gets its code, or "" and why not.
  void createGame(Pace pace, const std::string& address,
                  std::function<void(const std::string& code, const std::string& error)> done);
  // The first line on a connection to /g/CODE/ws (`pathCode` normal, or "").
  void greet(const std::shared_ptr<Peer>& peer, const std::string& pathCode, const std::string& line);
  // Every later line.
  void take(const std::shared_ptr<Peer>& peer, const std::string& line);
  // The connection has closed.
  void closed(const std::shared_ptr<Peer>& peer);

  std::size_t gamesInMemory() const { return rooms_.size(); }
  std::size_t games(Pace pace) const;
  std::size_t players() const;
  std::size_t watchers() const;
  const ServerCounts& counts() const { return counts_; }

  // A game as a player's page lists it: its pace and which seats are connected.
  struct Facts {
    Pace pace = Pace::live;
    std::array<bool, 2> taken{}, connected{};
  };
  void facts(const std::string& code, std::function<void(bool found, const Facts&)> done);

 private:
  // A line of a seat on its way: stored (keys, hashes, disagreements) or
  // not (marks, which move the seat's mark on; goodbyes), then passed on.
  struct Outgoing {
    enum class Kind { key, mark, kept, bye } kind = Kind::key;
    int seat = 1;
    std::uint64_t poll = 0;
    std::string text;
  };
  struct Room {
    StoredGame game;
    bool loaded = false, loading = false;
    std::array<std::shared_ptr<Peer>, 2> seats;
    std::array<net::PollReach, 2> reach;  // how far each seat's game may have got
    std::vector<std::shared_ptr<Peer>> watchers;
    std::vector<std::pair<std::shared_ptr<Peer>, std::string>> waiting;  // greetings until it is loaded
    std::vector<Outgoing> unsaved;
    bool flushQueued = false;
    int jobs = 0;  // store jobs not yet ended
  };

  Room& roomFor(const std::string& code);
  void load(const std::string& code);
  void seatGreeting(Room& room, const std::shared_ptr<Peer>& peer, const std::string& line);
  void takeSeat(Room& room, const std::shared_ptr<Peer>& peer, int seat, const std::string& secret);
  void sendJournal(Room& room, const std::shared_ptr<Peer>& peer, int seat, const std::string& secret);
  void refuse(const std::shared_ptr<Peer>& peer, std::string_view reason);
  void wrongCode(const std::shared_ptr<Peer>& peer);
  void drop(const std::shared_ptr<Peer>& peer, const std::string& why);
  void queue(Room& room, Outgoing line);
  void flush(const std::string& code);
  void passOn(Room& room, const std::vector<Outgoing>& lines);
  void storeFailed(const std::string& code, const std::string& error);
  void forgetIfIdle(const std::string& code);
  bool lineAllowed(Peer& peer);

  StoreWorker& store_;
  ServerLimits limits_;
  ServerLog& log_;
  Post post_;
  RateLimit joins_;
  net::GuessBackoff backoff_;
  std::unordered_map<std::string, Room> rooms_;
  ServerCounts counts_;
};

}  // namespace vastaron::server
