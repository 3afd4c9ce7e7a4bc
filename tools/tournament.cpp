// The tournament: N seeded games, headless, between the computer (normal
// level unless said) and another player, and a table of how they went.
//
//   vastaron_tournament [--games N] [--against PLAYER] [--level easy|normal|hard]
//                       [--rounds LIMIT] [--first-seed S] [--verbose]
//
// PLAYER is random, passive, easy, normal, hard, or one of the focused plans
// of focused_plans.cpp: rush, swarm, heavy, minelayer, blockade.
//
// The computer at --level (normal unless said) is player 1 in the first game,
// player 2 in the second and so on, so it plays each side half the time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "flow/startup.h"
#include "opponent/opponent.h"
#include "platform/common/computer_keys.h"
#include "platform/common/data_directory.h"
#include "platform/common/program_loop.h"
#include "play/drawing.h"
#include "play/key_readers.h"
#include "screen/host.h"
#include "screen/program_end.h"
#include "screen/screen.h"
#include "tournament_seat.h"

namespace vastaron {
namespace {

// Plays seeded games without a display between two seats and prints a Markdown table of the
// results. Control runs from main through playGame, which builds two new seats for each game, puts
// them in a MatchHost and lets runGames drive the program. The program calls MatchHost::poll while
// it waits for a key; poll shows both seats the state, asks the owner of the wait for a key and
// pushes that key to the screen. The host also counts rounds and times the seat under test. Those
// figures end up in one Totals that main carries through every game.
class ComputerSeat : public TournamentSeat {
 public:
  ComputerSeat(int player, opponent::Level level) : player_(player, level) {}
  void observe(const GameState& s, const KeyWait& wait) override { player_.observe(s, wait); }
  std::string key(const GameState& s, const Screen& screen) override { return player_.nextKey(s, screen.keyWait()); }
  std::string reason() const override { return player_.lastReason(); }

 private:
  opponent::ComputerPlayer player_;
};

// Skips every ship and never builds; any other wait gets the key that leaves it.
class PassiveSeat : public TournamentSeat {
 public:
  std::string key(const GameState&, const Screen& screen) override {
    switch (screen.keyWait().place) {
      case WaitPlace::ActionMenu: return "0";
      case WaitPlace::ShipyardMenu: return "Q";
      default: break;
    }
    const KeyWait& w = screen.keyWait();
    // Where N is accepted it is preferred, so accepts "YN" gives "N"; otherwise the first accepted
    // character is used. With no accepted set, a typed line is ended by Enter and a plain pause by
    // Space.
    if (!w.accepts.empty()) return std::string(1, w.accepts.find('N') != std::string::npos ? 'N' : w.accepts[0]);
    return w.line ? "\r" : " ";
  }
};

// Random game keys: digits, the letters the menus take, Space, Enter,
// Backspace, the cursor keys, a comma and a minus for typed places. No
// function keys: F1 would end the tournament's games.
class RandomSeat : public TournamentSeat {
 public:
  // The seat owns its generator, so its draws don't disturb any other random sequence. The
  // standard leaves the algorithm of uniform_int_distribution open, so one seed may give other
  // keys under another standard library.
  explicit RandomSeat(std::uint64_t seed) : rng_(seed) {}
  std::string key(const GameState&, const Screen&) override {
    static const int kCursor[] = {scan::Home,  scan::Up,  scan::PageUp, scan::Left,
                                  scan::Right, scan::End, scan::Down,   scan::PageDown};
    static const char kKeys[] = "0123456789YNQCyn ,-\r\b";
    const int r = std::uniform_int_distribution<int>(0, 99)(rng_);
    // About 30 keys in 100 are cursor keys, spread evenly over the eight entries; the bound 7 must
    // follow the size of kCursor.
    if (r < 30) return extendedKey(kCursor[std::uniform_int_distribution<int>(0, 7)(rng_)]);
    // Drops the terminating zero of the literal, leaving 21 characters, so the index runs from 0
    // to 20 and a zero byte is never sent.
    const std::size_t n = sizeof kKeys - 1;
    return std::string(1, kKeys[std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_)]);
  }

 private:
  std::mt19937_64 rng_;
};

struct GameResult {
  int winner = 0;  // 1, 2, 0 for none (the round limit), 3 for both out
  int rounds = 0;
  // At the round limit: every ship the loser has left stands on its own
  // destroyed StarPort's place, which no shot can reach.
  bool outOfReach = false;
};

bool hidesOutOfReach(const GameState& s, int p) {
  // While the StarPort still has armor its place is no hiding place, so the answer is no at once.
  if (s.player[p].portArmor > 0) return false;
  bool any = false;
  for (int slot = 1; slot <= kMaxShips; ++slot) {
    const Ship& ship = s.ship[p][slot];
    if (ship.active != 1) continue;
    // One active ship anywhere else is enough to say no. The coordinates are compared exactly,
    // with no tolerance.
    if (ship.x != s.player[p].portX || ship.y != s.player[p].portY) return false;
    any = true;
  }
  // Stays false when no slot holds an active ship, so a player with nothing left doesn't count as
  // hiding.
  return any;
}

// Stands between the running program and the two seats. It keeps only a borrowed pointer to the
// game, which attach must set before poll does anything and which playGame clears when the run is
// over.
class MatchHost : public Host {
 public:
  MatchHost(std::unique_ptr<TournamentSeat> one, std::unique_ptr<TournamentSeat> two, int timedSeat, int roundLimit)
      : timedSeat_(timedSeat), roundLimit_(roundLimit) {
    seats_[1] = std::move(one);
    seats_[2] = std::move(two);
  }
  void attach(const Game* g) { game_ = g; }

  void poll(Screen& screen, int emptyPolls) override {
    if (!game_) return;
    const GameState& s = game_->state;
    // A round starts when the turn passes to player 1, as seen from one poll to the next. Current
    // players 1, 1, 2, 1 give round counts 1, 1, 1, 2; lastPlayer_ starts at 0 so that the opening
    // turn counts as round 1.
    if (s.currentPlayer == 1 && lastPlayer_ != 1) ++rounds;
    lastPlayer_ = s.currentPlayer;
    // With a limit of 300 this fires on the first poll of round 301, so 300 full rounds are
    // played. The exception leaves the game from inside its wait for a key.
    if (rounds > roundLimit_) throw ProgramEnd{ProgramEnd::Reason::ScriptEnded};
    // Both seats observe on every poll, ahead of the early return below, so a seat also sees the
    // other player's turns and the polls that get no key.
    for (int p = 1; p <= kPlayers; ++p) seats_[p]->observe(s, screen.keyWait());
    if (emptyPolls < kComputerKeyPolls) return;
    const int owner = opponent::waitOwner(s, screen.keyWait(), screen.functionKeyRunning());
    // A wait owned by neither player falls to seat 1. For kNoTurn the key is a Space and no seat
    // is asked, but seat still picks whose reason the trace prints.
    const int seat = owner >= 1 ? owner : 1;
    std::string key;
    if (owner == opponent::kNoTurn) {
      key = " ";
    } else if (seat == timedSeat_) {
      // Only key() is timed, not observe(), and only for the seat under test, so the cost of the
      // opponent stays out of the table. A steady clock keeps changes of the system time out of
      // the figures.
      const auto start = std::chrono::steady_clock::now();
      key = seats_[seat]->key(s, screen);
      const auto took = std::chrono::steady_clock::now() - start;
      decisionNanos += static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(took).count());
      maxDecisionNanos = std::max(
          maxDecisionNanos, static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(took).count()));
      ++timedKeys;
    } else {
      key = seats_[seat]->key(s, screen);
    }
    if (traceFrom_ > 0 && rounds >= traceFrom_) {
      const Ship& ship = s.ship[s.currentPlayer][s.currentShip];
      // A two-character key is an extended one and prints as {ext}, since its bytes are not
      // readable text.
      std::printf("round %d p%d s%d (%g,%g) a%g %s: %s (%s)\n", rounds, s.currentPlayer, s.currentShip, ship.x, ship.y,
                  ship.armor, waitPlaceName(screen.keyWait().place), key.size() == 2 ? "{ext}" : key.c_str(),
                  seats_[seat]->reason().c_str());
    }
    screen.pushKey(key);
  }
  void tone(float, float) override {}

  int rounds = 0;
  double decisionNanos = 0, maxDecisionNanos = 0;
  long timedKeys = 0;

 private:
  // Indexed by player number, so entry 0 stays empty.
  std::unique_ptr<TournamentSeat> seats_[kPlayers + 1];
  int timedSeat_;
  int roundLimit_;
  const Game* game_ = nullptr;
  int lastPlayer_ = 0;
  // Holds the first round to trace. Unset, zero or text that is no number gives 0, which turns the
  // trace off.
  int traceFrom_ = std::getenv("VASTARON_TOURNAMENT_TRACE") ? std::atoi(std::getenv("VASTARON_TOURNAMENT_TRACE")) : 0;
};

// Sums over the whole tournament. rounds takes only games that ended with a winner or with both
// out, while the timing fields cover every game.
struct Totals {
  int wins = 0, losses = 0, limits = 0, bothOut = 0, outOfReach = 0;
  std::vector<int> rounds;
  double decisionNanos = 0, maxDecisionNanos = 0;
  long keys = 0;
};

std::unique_ptr<TournamentSeat> seatFor(const std::string& kind, int player, std::uint64_t seed) {
  // Mixes the player number into a multiple of the game's seed, so the keys don't start from the
  // same seed as the game itself: seed 1 for player 2 gives 7921.
  if (kind == "random") return std::make_unique<RandomSeat>(seed * 7919 + static_cast<std::uint64_t>(player));
  if (kind == "passive") return std::make_unique<PassiveSeat>();
  if (isFocusedPlan(kind)) return focusedPlanSeat(kind, player);
  // Dereferences the level without a test, so kind must be a word that main has already checked.
  return std::make_unique<ComputerSeat>(player, *opponent::levelNamed(kind));
}

GameResult playGame(const std::string& self, const std::string& against, int normalSeat, std::uint64_t seed,
                    int roundLimit, Totals& totals) {
  auto normal = std::make_unique<ComputerSeat>(normalSeat, *opponent::levelNamed(self));
  // 3 - normalSeat is the other player: 1 gives 2 and 2 gives 1.
  auto other = seatFor(against, 3 - normalSeat, seed);
  // Both conditionals test the same thing, so each seat is moved exactly once, into the place that
  // matches its player number.
  MatchHost host(normalSeat == 1 ? std::move(normal) : std::move(other),
                 normalSeat == 1 ? std::move(other) : std::move(normal), normalSeat, roundLimit);
  // Declared after the host so that it is destroyed first, because it is given the host's address.
  Screen screen;
  screen.setHost(&host);
  const GamePaths paths{"/nonexistent-vastaron-tournament", findDataDirectory()};
  const ProgramOutcome outcome = runGames(screen, paths, seed, [&](Game& g) {
    host.attach(&g);
    runProgram(g);
  });
  host.attach(nullptr);
  totals.decisionNanos += host.decisionNanos;
  totals.maxDecisionNanos = std::max(totals.maxDecisionNanos, host.maxDecisionNanos);
  totals.keys += host.timedKeys;
  if (std::getenv("VASTARON_TOURNAMENT_STATE")) {
    const GameState& f = outcome.finalState;
    for (int p = 1; p <= kPlayers; ++p) {
      std::printf("player %d: port (%g,%g) armor %g credits %g\n", p, f.player[p].portX, f.player[p].portY,
                  f.player[p].portArmor, f.player[p].credits);
      for (int slot = 1; slot <= kMaxShips; ++slot) {
        const Ship& sh = f.ship[p][slot];
        if (sh.active != 1) continue;
        std::printf("  %2d (%g,%g) pods %g %s%s%s%s r%s c%g armor %g cargo %g\n", slot, sh.x, sh.y, sh.podCount,
                    sh.pod[1].c_str(), sh.pod[2].c_str(), sh.pod[3].c_str(), sh.pod[4].c_str(), sh.retros.c_str(),
                    sh.control, sh.armor, sh.cargo);
      }
    }
  }
  GameResult r;
  // The host has already counted the round that broke the limit, so 301 is brought back to 300.
  r.rounds = std::min(host.rounds, roundLimit);
  r.outOfReach = outcome.reason != ProgramEnd::Reason::GameOver && hidesOutOfReach(outcome.finalState, 3 - normalSeat);
  // Any other ending leaves winner at 0, which main counts under the round limit.
  if (outcome.reason == ProgramEnd::Reason::GameOver) {
    const bool oneOut = outcome.finalState.liveCount[1] == 0, twoOut = outcome.finalState.liveCount[2] == 0;
    // The player with no live ships loses: live counts 0 and 4 give winner 2, and 0 and 0 give 3.
    r.winner = oneOut && twoOut ? 3 : oneOut ? 2 : 1;
  }
  return r;
}

// Takes a copy, so sorting leaves the caller's order alone. For an even count it returns the upper
// of the two middle values: 3, 5, 9, 12 gives 9.
int median(std::vector<int> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace
}  // namespace vastaron

int main(int argc, char** argv) {
  using namespace vastaron;
  int games = 200, roundLimit = 300;
  std::uint64_t firstSeed = 1;
  std::string against = "random", self = "normal";
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Captures i by reference and moves it on, so the loop doesn't read the value as an option. It
    // must be called only once for each option.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "vastaron_tournament: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--games")
      games = std::atoi(value().c_str());
    else if (a == "--against")
      against = value();
    else if (a == "--level")
      self = value();
    else if (a == "--rounds")
      roundLimit = std::atoi(value().c_str());
    else if (a == "--first-seed")
      firstSeed = std::strtoull(value().c_str(), nullptr, 10);
    else if (a == "--verbose")
      verbose = true;
    else {
      std::fprintf(stderr,
                   "usage: vastaron_tournament [--games N] [--against random|passive|easy|normal|hard|rush|swarm|"
                   "heavy|minelayer|blockade] [--level easy|normal|hard] [--rounds LIMIT] [--first-seed S] "
                   "[--verbose]\n");
      return 2;
    }
  }
  // Checked before any game starts, because seatFor treats each word it doesn't recognise as a
  // level name.
  if (against != "random" && against != "passive" && !opponent::levelNamed(against) && !isFocusedPlan(against)) {
    std::fprintf(stderr,
                 "vastaron_tournament: --against needs random, passive, easy, normal, hard, rush, swarm, heavy, "
                 "minelayer or blockade\n");
    return 2;
  }
  if (!opponent::levelNamed(self)) {
    std::fprintf(stderr, "vastaron_tournament: --level needs easy, normal or hard\n");
    return 2;
  }
  Totals t;
  for (int n = 0; n < games; ++n) {
    // Seed and side both follow n. To repeat game 4 of a run from seed 1, start at seed 3 with two
    // games: seed 4 alone would put the computer in seat 1 instead of 2.
    const std::uint64_t seed = firstSeed + static_cast<std::uint64_t>(n);
    const int normalSeat = n % 2 == 0 ? 1 : 2;
    const GameResult r = playGame(self, against, normalSeat, seed, roundLimit, t);
    if (r.winner == normalSeat)
      ++t.wins;
    else if (r.winner == 0) {
      ++t.limits;
      if (r.outOfReach) ++t.outOfReach;
    } else if (r.winner == 3)
      ++t.bothOut;
    else
      ++t.losses;
    // Games stopped by the limit are left out, so the median and maximum describe only games that
    // were decided.
    if (r.winner != 0) t.rounds.push_back(r.rounds);
    if (verbose)
      std::printf("game %d seed %llu: %s is player %d, %s after %d rounds\n", n + 1,
                  static_cast<unsigned long long>(seed), self.c_str(), normalSeat,
                  r.winner == normalSeat ? "won"
                  : r.winner == 0        ? (r.outOfReach ? "round limit (the enemy out of reach)" : "round limit")
                  : r.winner == 3        ? "both out"
                                         : "lost",
                  r.rounds);
  }
  const int maxRounds = t.rounds.empty() ? 0 : *std::max_element(t.rounds.begin(), t.rounds.end());
  std::printf("%s against %s, %d games, round limit %d\n", self.c_str(), against.c_str(), games, roundLimit);
  std::printf(
      "| wins | losses | both out | round limit (enemy out of reach) | rounds (median) | rounds (max) | decision per "
      "key (mean) | (max) |\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  // Times are kept in nanoseconds and divided by 1000 for microseconds: 5,000,000 ns over 2,000
  // keys prints 2.5 us. The test on keys avoids dividing by zero when no key was timed.
  std::printf("| %d | %d | %d | %d (%d) | %d | %d | %.1f us | %.1f us |\n", t.wins, t.losses, t.bothOut, t.limits,
              t.outOfReach, median(t.rounds), maxRounds,
              t.keys ? t.decisionNanos / static_cast<double>(t.keys) / 1000 : 0.0, t.maxDecisionNanos / 1000);
  return 0;
}
