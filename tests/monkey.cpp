// The monkey: a keyboard that presses seeded random keys, weighted so that games
// get somewhere (mostly menu digits, Space and Q), with typed lines for the
// prompts. It plays the real program through runGames, the way main does, and
// starts a fresh game whenever one ends; some games start from fixtures near
// their end or with full fleets, so game overs and crowded ports come up.
#include "monkey.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "flow/startup.h"
#include "flow/turn_loop.h"
#include "platform/common/program_loop.h"
#include "platform/headless/headless_host.h"
#include "screen/host.h"
#include "screen/program_end.h"
#include "screen/screen.h"
#include "state/save_records.h"

namespace vastaron::monkey {
namespace {

// A waiting game takes a key within kScriptedKeyPolls polls, as the headless
// runner has it; this many polls with
// no key taken means it polls without ever waiting.
constexpr long kMaxPollsBetweenKeys = 2'000'000;
// Every this many keys the screen and the state are compared with the last
// sample; this many samples in a row without any change mean the game no
// longer reacts to anything (every menu has keys among the weighted ones
// that change what it shows, and 1000 of them always bring some).
constexpr long kSampleKeys = 1000;
constexpr int kUnchangedSamples = 4;
// A menu that takes keys but never lets go still draws (the F10 page, the F1
// box), so the turn itself must move on: a long monkey run never spends more
// than a few thousand keys on one ship or shipyard.
constexpr long kMaxKeysPerTurn = 25000;

// ---- the keys -------------------------------------------------------------

std::string key(char c) { return std::string(1, c); }

struct Weighted {
  int weight;
  enum Kind {
    ActionDigit,  // 0-5: the action menu, ports, shipyard, save menu
    HighDigit,    // 6-9: Space Port ships, slots, F1's restart
    Space,
    Q,
    YesNo,
    C,
    Cursor,
    Enter,
    Backspace,
    Letter,
    OtherKey,
    F10,
    F1,
    TypedLine,
  } kind;
};

// Chosen so that a game runs a few thousand keys: F1 is rare because about a
// third of its boxes end the game.
constexpr Weighted kKeyWeights[] = {
    {300, Weighted::ActionDigit},
    {50, Weighted::HighDigit},
    {150, Weighted::Space},
    {100, Weighted::Q},
    {100, Weighted::YesNo},
    {15, Weighted::C},
    {140, Weighted::Cursor},
    {40, Weighted::Enter},
    {15, Weighted::Backspace},
    {40, Weighted::Letter},
    {10, Weighted::OtherKey},
    {6, Weighted::F10},
    {1, Weighted::F1},
    {25, Weighted::TypedLine},
};

const int kCursorScans[] = {scan::Home,  scan::Up,  scan::PageUp, scan::Left,
                            scan::Right, scan::End, scan::Down,   scan::PageDown};
const int kOtherScans[] = {scan::Insert, scan::Delete, 60, 61, 62, 63, 64, 65, 66, 67, scan::F11, scan::F12};

class KeySource {
 public:
  explicit KeySource(std::uint64_t seed) : rng_(seed) {
    for (const Weighted& w : kKeyWeights) total_ += w.weight;
  }

  std::string next() {
    if (pending_.empty()) fill();
    std::string k = std::move(pending_.front());
    pending_.pop_front();
    return k;
  }

 private:
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  bool chance(int percent) { return below(100) < percent; }

  Weighted::Kind pickKind() {
    int r = below(total_);
    for (const Weighted& w : kKeyWeights) {
      if (r < w.weight) return w.kind;
      r -= w.weight;
    }
    return Weighted::Space;
  }

  void fill() {
    switch (pickKind()) {
      case Weighted::ActionDigit: pending_.push_back(key(static_cast<char>('0' + below(6)))); break;
      case Weighted::HighDigit: pending_.push_back(key(static_cast<char>('6' + below(4)))); break;
      case Weighted::Space: pending_.push_back(" "); break;
      case Weighted::Q: pending_.push_back(chance(70) ? "Q" : "q"); break;
      case Weighted::YesNo: pending_.push_back(key("YNyn"[below(4)])); break;
      case Weighted::C: pending_.push_back(chance(70) ? "C" : "c"); break;
      case Weighted::Cursor: pending_.push_back(extendedKey(kCursorScans[below(8)])); break;
      case Weighted::Enter: pending_.push_back(key('\r')); break;
      case Weighted::Backspace: pending_.push_back(key('\b')); break;
      case Weighted::Letter: pending_.push_back(key(static_cast<char>((chance(50) ? 'A' : 'a') + below(26)))); break;
      case Weighted::OtherKey: pushOtherKey(); break;
      case Weighted::F10: pending_.push_back(extendedKey(scan::F10)); break;
      case Weighted::F1: pending_.push_back(extendedKey(scan::F1)); break;
      case Weighted::TypedLine: pushTypedLine(); break;
    }
  }

  void pushOtherKey() {
    switch (below(4)) {
      case 0: pending_.push_back(key('\x1b')); break;
      case 1: pending_.push_back(key('\t')); break;
      case 2: pending_.push_back(extendedKey(kOtherScans[below(12)])); break;
      default: pending_.push_back(key(static_cast<char>(33 + below(94)))); break;  // punctuation too
    }
  }

  std::string number() {
    switch (below(9)) {
      case 0:
      case 8: return std::to_string(below(10));
      case 1: return std::to_string(below(2000));
      case 2: return "-" + std::to_string(below(500));                               // negative
      case 3: return std::to_string(below(100)) + "." + std::to_string(below(100));  // a fraction
      case 4: return "." + std::to_string(below(1000));
      case 5: {  // huge
        const char* huge[] = {"99999999999999999999",
                              "1E+38",
                              "3.5E38",
                              "1E39",
                              "1D308",
                              "-1E30",
                              "340282350000000000000000000000000000000",
                              "1e-45"};
        return huge[below(8)];
      }
      case 6: return std::to_string(below(90) - 45);  // a map position near the middle
      default: return std::to_string(below(40000));
    }
  }

  std::string text() {
    const char* names[] = {"S.S. Monkey",     "Zed", "\"quoted, with comma\"", "\"open quote", "a\"b", "", "  blanks  ",
                           "NAME,WITH,COMMAS"};
    std::string t = names[below(8)];
    if (chance(10)) t = std::string(static_cast<std::size_t>(200 + below(120)), 'x');  // past 255 with the rest
    return t;
  }

  // A line typed at a prompt: one or two numbers, a text or some garbage,
  // sometimes with a slip corrected by Backspace, then Enter.
  void pushTypedLine() {
    std::string line;
    switch (below(6)) {
      case 0:
      case 1: line = number(); break;
      case 2:
      case 3: line = number() + "," + number(); break;
      case 4: line = text(); break;
      default: line = number() + "," + number() + "," + number(); break;  // one item too many
    }
    for (char c : line) {
      if (chance(3)) {
        pending_.push_back(key(static_cast<char>('a' + below(26))));
        pending_.push_back(key('\b'));
      }
      pending_.push_back(key(c));
    }
    pending_.push_back(key('\r'));
  }

  std::mt19937_64 rng_;
  int total_ = 0;
  std::deque<std::string> pending_;
};

// ---- the state checks -------------------------------------------------------

bool whole(float v) { return std::isfinite(v) && v == std::floor(v); }

std::string where(int p, int slot) { return "player " + std::to_string(p) + " slot " + std::to_string(slot); }

int countedLive(const GameState& s, int p) {
  int n = s.player[p].portArmor > 0 ? 1 : 0;
  for (int slot = 1; slot <= kMaxShips; ++slot)
    if (s.ship[p][slot].active == 1) ++n;
  return n;
}

// What must hold whenever the turn passes from one ship to the next.
std::string checkState(const GameState& s) {
  if (s.currentPlayer < 0 || s.currentPlayer > kPlayers) return "currentPlayer out of range";
  if (s.currentShip < 0 || s.currentShip > kMaxShips) return "currentShip out of range";
  for (int p = 1; p <= kPlayers; ++p) {
    const Player& pl = s.player[p];
    if (!(pl.portArmor <= 20)) return "player " + std::to_string(p) + " StarPort armor above 20";
    // Credits and armor may take a fraction: a repair count is used as typed.
    for (int slot = 1; slot <= kMaxShips; ++slot) {
      const Ship& ship = s.ship[p][slot];
      if (ship.active != 0 && ship.active != 1) return where(p, slot) + ": active neither 0 nor 1";
      if (!whole(ship.podCount) || ship.podCount < 0 || ship.podCount > kPodPositions)
        return where(p, slot) + ": podCount outside 0-4";
      if (ship.active != 1) continue;
      if (!(ship.armor <= 2 * ship.podCount + 4)) return where(p, slot) + ": armor above full armor";
      if (!(ship.armor > 0)) return where(p, slot) + ": a live ship without armor";
      if (!whole(ship.x) || !whole(ship.y)) return where(p, slot) + ": position not whole";
      if (!whole(ship.cargo)) return where(p, slot) + ": cargo not whole";
    }
  }
  return {};
}

// ---- the host -----------------------------------------------------------------

// Stops a run: the failure text, or nothing when the keys are used up.
struct StopRun {};

class MonkeyHost : public Host {
 public:
  MonkeyHost(const Settings& settings, Report& report) : settings_(settings), report_(report), keys_(settings.seed) {}

  // A new game: its state is the one to watch.
  void watch(const GameState* state) {
    state_ = state;
    lastPlayer_ = -1;
    lastShip_ = -1;
    saveMenuSeen_ = true;  // the first round's live count is still unset
  }

  void poll(Screen& screen, int emptyPolls) override {
    polls.fetch_add(1, std::memory_order_relaxed);
    if (++pollsSinceKey_ > kMaxPollsBetweenKeys)
      fail("the game polled " + std::to_string(pollsSinceKey_) + " times without waiting for a key");
    if (state_) observeTurn(*state_);
    if (emptyPolls < kScriptedKeyPolls) return;
    if (report_.keysPlayed >= settings_.keys) throw ProgramEnd{ProgramEnd::Reason::ScriptEnded};
    if (report_.keysPlayed % kSampleKeys == 0) sampleReaction(screen);
    if (report_.keysPlayed - keysAtTurnChange_ > kMaxKeysPerTurn)
      fail("the turn has not moved on for " + std::to_string(kMaxKeysPerTurn) + " keys");
    std::string k = keys_.next();
    remember(k);
    screen.pushKey(k);
    ++report_.keysPlayed;
    keysSeen.store(report_.keysPlayed, std::memory_order_relaxed);
    pollsSinceKey_ = 0;
  }
  void tone(float, float) override { ++tones_; }

  // Every save the games write must load back whole, within the ranges a
  // restored game is held to: so those ranges refuse nothing real. Slots are
  // looked at whenever a round begins and whenever a game ends; `counted`
  // is false for the fixture slots written before a game starts.
  void checkSavedSlots(bool counted = true) {
    for (int slot = 1; slot <= 9; ++slot) {
      const std::string path = settings_.gameDirectory + "/" + saveSlotName(slot);
      std::ifstream in(path, std::ios::binary);
      const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      if (bytes.empty() || bytes == slotSeen_[static_cast<std::size_t>(slot)]) continue;
      slotSeen_[static_cast<std::size_t>(slot)] = bytes;
      if (counted) ++report_.savesChecked;
      SequentialFiles files;
      GameState loaded;
      if (const int code = readSavedGame(files, path, loaded))
        fail("slot " + std::to_string(slot) + " as saved does not load back (code " + std::to_string(code) +
             (code == errcode::TypeMismatch ? ", " + damagedField(loaded) : std::string()) + ")");
    }
  }

  // Fails the run: the message names the seed and the last keys pressed.
  [[noreturn]] void fail(const std::string& what) {
    std::ostringstream m;
    m << "monkey seed " << settings_.seed << ", after key " << report_.keysPlayed << " of game " << report_.games
      << ": " << what << "\n  last keys: " << lastKeys()
      << "\n  replay: " << replayHint(settings_.seed, report_.keysPlayed);
    report_.failure = m.str();
    throw StopRun{};
  }

  // Read by the watchdog thread.
  std::atomic<std::uint64_t> polls{0};
  std::atomic<long> keysSeen{0};

 private:
  void observeTurn(const GameState& s) {
    if (s.optionsPending) saveMenuSeen_ = true;
    if (s.currentPlayer == lastPlayer_ && s.currentShip == lastShip_) return;
    const bool newRound = lastPlayer_ == 2 && s.currentPlayer == 1;
    lastPlayer_ = s.currentPlayer;
    lastShip_ = s.currentShip;
    keysAtTurnChange_ = report_.keysPlayed;
    ++report_.turnChecks;
    const std::string problem = checkState(s);
    if (!problem.empty()) fail(problem);
    if (!newRound) return;
    checkSavedSlots();
    // The live count is taken at the end of every round, except one that
    // ended in a restore (the loaded game is counted at its next round end).
    if (!saveMenuSeen_)
      for (int p = 1; p <= kPlayers; ++p)
        if (s.liveCount[p] != countedLive(s, p))
          fail("player " + std::to_string(p) + " liveCount " + std::to_string(s.liveCount[p]) + " but " +
               std::to_string(countedLive(s, p)) + " live");
    saveMenuSeen_ = false;
  }

  // A cheap fingerprint of what a key can change: both pages, the tones and
  // the state's numbers that play moves.
  std::uint64_t fingerprint(const Screen& screen) const {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    for (int n = 0; n < kPageCount; ++n) {
      const Page& page = screen.page(n);
      for (std::size_t i = 0; i + 8 <= page.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, page.data() + i, sizeof word);
        mix(word);
      }
    }
    mix(static_cast<std::uint64_t>(screen.visiblePageNumber()));
    mix(static_cast<std::uint64_t>(screen.cursorRow() * 100 + screen.cursorColumn()));
    mix(tones_);
    if (state_) {
      const GameState& s = *state_;
      mix(static_cast<std::uint64_t>(s.currentPlayer * 100 + s.currentShip));
      for (int p = 1; p <= kPlayers; ++p) {
        mix(static_cast<std::uint64_t>(s.player[p].credits));
        for (int slot = 1; slot <= kMaxShips; ++slot) {
          const Ship& ship = s.ship[p][slot];
          mix(static_cast<std::uint64_t>(static_cast<std::int64_t>(ship.x * 7 + ship.y * 13 + ship.armor)));
        }
      }
      mix(static_cast<std::uint64_t>(s.mapCursor.dx * 100 + s.mapCursor.dy));
    }
    return h;
  }

  void sampleReaction(const Screen& screen) {
    const std::uint64_t now = fingerprint(screen);
    unchanged_ = now == lastFingerprint_ ? unchanged_ + 1 : 0;
    lastFingerprint_ = now;
    if (unchanged_ >= kUnchangedSamples)
      fail("nothing changed over the last " + std::to_string(kUnchangedSamples * kSampleKeys) + " keys");
  }

  void remember(const std::string& k) {
    recent_.push_back(k);
    if (recent_.size() > 40) recent_.pop_front();
  }

  std::string lastKeys() const {
    std::string out;
    for (const std::string& k : recent_) {
      if (k.size() == 2 && k[0] == '\0')
        out += "{" + std::to_string(static_cast<unsigned char>(k[1])) + "}";
      else if (k == "\r")
        out += "{Enter}";
      else if (k == "\b")
        out += "{Bksp}";
      else if (static_cast<unsigned char>(k[0]) < 32)
        out += "{" + std::to_string(static_cast<unsigned char>(k[0])) + "}";
      else
        out += k;
    }
    return out;
  }

  const Settings& settings_;
  Report& report_;
  KeySource keys_;
  const GameState* state_ = nullptr;
  int lastPlayer_ = -1, lastShip_ = -1;
  bool saveMenuSeen_ = true;
  long pollsSinceKey_ = 0;
  long keysAtTurnChange_ = 0;
  std::uint64_t tones_ = 0;
  std::uint64_t lastFingerprint_ = 0;
  int unchanged_ = 0;
  std::deque<std::string> recent_;
  std::array<std::string, 10> slotSeen_{};
};

// ---- fixture slots ----------------------------------------------------------

// Fixture games: some games start from one of these instead of a new galaxy
// (so game overs and full fleets are met often), and slots 7 and 8 hold two of
// them for the monkey's restores.

// Player 1's gunners (four lasers, Robot control: every shot hits) around the
// enemy's last stand, so any one cursor step and Space finish it. Variant 0:
// the enemy StarPort with 1 armor left and no enemy ships. 1: the StarPort
// destroyed and its last ship (1 armor) surrounded. 2: one gunner three cells
// from the StarPort and a weak ship elsewhere.
GameState nearTheEnd(int variant) {
  GameState s;
  s.maxShips = kMaxShips;
  s.placePlanet = 1;
  s.player[1] = {-30, 10, 36000, 20};
  s.player[2] = {30, 10, 900, variant == 1 ? 0.0f : 1.0f};
  for (int w = 1; w <= kPlanets; ++w) s.planet[w] = {-60.0f + 12 * w, 40, 0, 0, 0};
  for (int b = 1; b <= kBlackHoles; ++b) s.blackHole[b] = {90.0f + b, -90};
  const float targetX = variant == 1 ? 40 : 30, targetY = 10;
  auto gunner = [&](int slot, float x, float y) {
    Ship& ship = s.ship[1][slot];
    ship.active = 1;
    ship.x = x;
    ship.y = y;
    ship.podCount = 4;
    for (int k = 1; k <= 4; ++k) ship.pod[k] = "L";
    ship.control = 1;
    ship.armor = 12;
    ship.name = "S.S. Monkey Gunner " + std::to_string(slot);
  };
  if (variant == 2) {
    gunner(1, targetX - 3, targetY);
  } else {
    int slot = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (dx != 0 || dy != 0) gunner(++slot, targetX + static_cast<float>(dx), targetY + static_cast<float>(dy));
  }
  if (variant == 0) return s;
  Ship& last = s.ship[2][2];
  last.active = 1;
  last.x = variant == 1 ? targetX : 31;
  last.y = variant == 1 ? targetY : 12;
  last.podCount = 1;
  last.pod[1] = "C";
  last.armor = 1;
  last.name = "S.S. Monkey Last";
  return s;
}

// Both fleets full and worn, player 2 short of money. Slots 1-5 stand on their
// own StarPort, 6-10 on the Space Port and 11-15 on a planet, so the ports'
// menus, repairs and sales come up at once; the rest are spread around.
GameState fullFleets() {
  GameState s;
  s.maxShips = kMaxShips;
  s.placePlanet = 1;
  s.player[1] = {-20, -5, 120000, 20};
  s.player[2] = {20, 5, 3000, 7};
  for (int w = 1; w <= kPlanets; ++w)
    s.planet[w] = {-45.0f + 9 * w, (w % 2 ? 1.0f : -1.0f) * 3 * w, 0, 500, w % 2 ? 1.0f : 0.0f};
  s.planet[4].x = 0;  // near the Space Port
  s.planet[4].y = 2;
  for (int b = 1; b <= kBlackHoles; ++b) s.blackHole[b] = {-70.0f + 30 * b, 60};
  const char* kinds[] = {"L", "M", "C", "-"};
  for (int p = 1; p <= kPlayers; ++p)
    for (int slot = 1; slot <= kMaxShips; ++slot) {
      Ship& ship = s.ship[p][slot];
      ship.active = 1;
      const float spreadX = s.player[p].portX + static_cast<float>(slot % 7 - 3);
      const float spreadY = s.player[p].portY + static_cast<float>(slot % 5 - 2);
      ship.x = slot <= 5 ? s.player[p].portX : slot <= 10 ? 0 : slot <= 15 ? s.planet[4].x : spreadX;
      ship.y = slot <= 5 ? s.player[p].portY : slot <= 10 ? 0 : slot <= 15 ? s.planet[4].y : spreadY;
      ship.podCount = static_cast<float>(slot % 5);
      for (int k = 1; k <= 4; ++k) ship.pod[k] = kinds[(slot * k + p) % 4];
      ship.armor = 1 + static_cast<float>(slot % 3) * ship.podCount;
      ship.retros = slot % 2 ? "R" : "-";
      ship.control = static_cast<float>(slot % 4 == 0);
      ship.cargo = (slot % 3) * 40.0f;
      ship.cargoValue = 1.25f * static_cast<float>(slot % 4);
      ship.name = "S.S. Fleet " + std::to_string(p) + "-" + std::to_string(slot);
    }
  return s;
}

// Every fifth game starts near its end and every fifth from full fleets; the
// rest are new games from the title screen.
void playOneGame(Game& g, long gameNumber) {
  const long kind = gameNumber % 5;
  if (kind != 2 && kind != 4) {
    runProgram(g);
    return;
  }
  startUp(g);
  g.state = kind == 4 ? nearTheEnd(static_cast<int>(gameNumber / 5 % 3)) : fullFleets();
  startOfPlay(g);
}

void writeFixtureSlots(const std::string& dir) {
  std::ofstream(dir + "/VASTARON.SV7", std::ios::binary) << persistentStateText(nearTheEnd(2));
  std::ofstream(dir + "/VASTARON.SV8", std::ios::binary) << persistentStateText(fullFleets());
}

// ---- the stall watchdog ---------------------------------------------------------

// A step that never polls the keyboard cannot be seen from the host; this
// thread ends the process, naming the seed, when the polls stop for too long.
class Watchdog {
 public:
  Watchdog(const MonkeyHost& host, const Settings& settings)
      : thread_([this, &host, &settings] { watch(host, settings); }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

 private:
  void watch(const MonkeyHost& host, const Settings& settings) {
    std::unique_lock<std::mutex> lock(mutex_);
    std::uint64_t seen = host.polls.load();
    int quiet = 0;
    while (!wake_.wait_for(lock, std::chrono::seconds(1), [this] { return done_; })) {
      const std::uint64_t now = host.polls.load();
      quiet = now == seen ? quiet + 1 : 0;
      seen = now;
      if (quiet >= settings.stallSeconds) {
        std::fprintf(stderr, "monkey seed %llu: no keyboard poll for %d s near key %ld; replay: %s\n",
                     static_cast<unsigned long long>(settings.seed), quiet, host.keysSeen.load(),
                     replayHint(settings.seed, host.keysSeen.load()).c_str());
        std::abort();
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;
};

void countEnd(Report& report, ProgramEnd::Reason reason) {
  if (reason == ProgramEnd::Reason::GameOver) ++report.gameOvers;
  if (reason == ProgramEnd::Reason::Quit) ++report.quits;
}

}  // namespace

std::string replayHint(std::uint64_t seed, long keys) {
  return "VASTARON_MONKEY_SEEDS=" + std::to_string(seed) + " VASTARON_MONKEY_KEYS=" + std::to_string(keys) +
         " vastaron_tests --gtest_filter='Monkey.*'";
}

Report play(const Settings& settings) {
  Report report;
  std::fprintf(stderr, "monkey: seed %llu, %ld keys\n", static_cast<unsigned long long>(settings.seed), settings.keys);
  Screen screen;
  MonkeyHost host(settings, report);
  screen.setHost(&host);
  screen.setDirectory(settings.gameDirectory);
  GamePaths paths;
  paths.gameDirectory = settings.gameDirectory;
  paths.dataDirectory = settings.dataDirectory;
  Watchdog watchdog(host, settings);

  std::uint64_t gameSeed = settings.seed;
  try {
    while (report.keysPlayed < settings.keys) {
      writeFixtureSlots(settings.gameDirectory);
      host.checkSavedSlots(false);
      const ProgramOutcome outcome = runGames(screen, paths, gameSeed, [&](Game& g) {
        host.watch(&g.state);
        playOneGame(g, report.games++);
      });
      host.watch(nullptr);
      host.checkSavedSlots();
      report.restarts += outcome.restarts;
      if (!outcome.ended) host.fail("the program returned without ending");
      if (outcome.reason == ProgramEnd::Reason::ScriptEnded) break;
      countEnd(report, outcome.reason);
      if (outcome.reason == ProgramEnd::Reason::GameOver) {
        const GameState& s = outcome.finalState;
        for (int p = 1; p <= kPlayers; ++p)
          if (s.liveCount[p] != countedLive(s, p)) host.fail("game over with a wrong live count");
        if (s.liveCount[1] != 0 && s.liveCount[2] != 0) host.fail("game over with both players alive");
      }
      gameSeed = nextSeed(gameSeed);
    }
  } catch (const StopRun&) {
    // report.failure says why
  }
  return report;
}

}  // namespace vastaron::monkey
