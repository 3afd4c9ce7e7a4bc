// Where the server keeps its games: each game's seed, pace, seats and journal
// (the key, hash and disagreement lines its players sent, in order, and how
// far each seat's marks reached). One implementation today, on SQLite; a
// store for several servers sharing their games can stand beside it.
//
// A store is used from one thread only, inside begin()/commit(): the server
// runs every change of a batch of lines in one transaction, and passes the
// lines on only once the commit returned.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vastaron::server {

enum class Pace { live, turns };
const char* paceName(Pace pace);

struct StoredGame {
  std::int64_t id = 0;
  std::string code;
  std::uint64_t seed = 1;
  Pace pace = Pace::live;
  std::array<std::string, 2> seatDigests;  // "" for a free seat
  std::array<std::uint64_t, 2> marks{};    // the last poll each seat marked
  std::uint64_t lastKeyPoll = 0;
  std::uint64_t lineCount = 0;
  std::int64_t created = 0;  // seconds since 1970
};

struct StoredLine {
  int seat = 1;
  std::uint64_t poll = 0;  // of a key; 0 for other lines
  std::string text;
};

// A store that cannot do what was asked (disk full, a broken file).
struct StoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct StoreCounts {
  std::uint64_t games = 0, lines = 0;
};

class GameStore {
 public:
  virtual ~GameStore() = default;
  virtual void begin() = 0;
  virtual void commit() = 0;
  virtual void rollback() = 0;

  // Gives the game its id. False when its code is taken.
  virtual bool createGame(StoredGame& game) = 0;
  virtual std::optional<StoredGame> findGame(const std::string& code) = 0;
  virtual void setSeat(std::int64_t game, int seat, const std::string& digest) = 0;
  virtual void setPace(std::int64_t game, Pace pace) = 0;
  // Appends lines and moves the seats' marks and the last key's poll on;
  // `game` is as it is after them. Throws StoreError when the stored journal
  // does not end where these lines begin.
  virtual void appendLines(const StoredGame& game, const std::vector<StoredLine>& lines) = 0;
  virtual std::vector<StoredLine> journal(std::int64_t game) = 0;
  virtual StoreCounts counts() = 0;
};

}  // namespace vastaron::server
