// The save/restore menu: the slot prompts, the save file's layout, restoring,
// and what a missing, short or unwritable slot file does.
#include "play/save_menu.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "flow/startup.h"
#include "play/error_handler.h"
#include "play/port_menu.h"
#include "state/save_records.h"
#include "temp_dir.h"
#include "test_game.h"

namespace vastaron {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::TestGame;

// The names of the files the directory holds.
std::set<std::string> namesIn(const TempDir& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(dir.path)) out.insert(e.path().filename().string());
  return out;
}

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// The file's lines without their CR LF; false in `allCrLf` when a line lacks one.
std::vector<std::string> splitRecords(const std::string& bytes, bool& allCrLf) {
  std::vector<std::string> lines;
  allCrLf = true;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) {
      allCrLf = false;
      lines.push_back(bytes.substr(start));
      break;
    }
    std::string line = bytes.substr(start, end - start);
    if (line.empty() || line.back() != '\r')
      allCrLf = false;
    else
      line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::string firstLines(const std::string& bytes, int n) {
  std::size_t at = 0;
  for (int i = 0; i < n; ++i) at = bytes.find('\n', at) + 1;
  return bytes.substr(0, at);
}

// A game with a different value in every saved field, stale empty slots,
// negative numbers, fractions and a value needing all seven digits.
void fillFixture(GameState& st) {
  st.player[1] = {-30, 12, 36500, 20};
  st.player[2] = {25, -8, 1234567, -3};
  st.warperX = -5;
  st.warperY = 7;
  const char* codes[] = {"L", "M", "C", "-"};
  for (int p = 1; p <= 2; ++p) {
    for (int s = 1; s <= kMaxShips; ++s) {
      Ship& sh = st.ship[p][s];
      sh.active = s % 3 == 0 ? 0 : 1;
      sh.x = static_cast<float>(p * 100 + s);
      sh.y = static_cast<float>(-(p * 50 + s));
      sh.podCount = static_cast<float>(s % 5);
      sh.armor = static_cast<float>(s % 9 - 2);
      sh.control = static_cast<float>(s % 2);
      sh.retros = s % 4 == 0 ? "R" : s % 4 == 1 ? "" : "-";
      sh.typeName = s % 2 ? "Cargo Ship" : "Ordanance Ship";
      sh.name = "S.S. Ship " + std::to_string(p) + "-" + std::to_string(s);
      sh.cargo = static_cast<float>(s * 10);
      sh.cargoValue = static_cast<float>(s) * 1.25f;
      for (int k = 1; k <= kPodPositions; ++k) sh.pod[k] = k <= s % 5 ? codes[(s + k) % 4] : "";
    }
  }
  Ship& first = st.ship[1][1];
  first = Ship{};
  first.active = 1;
  first.x = -28;
  first.y = 14;
  first.podCount = 2;
  first.armor = 8;
  first.typeName = "Cargo Ship";
  first.name = "S.S. Alpha";
  first.pod[1] = "C";
  first.pod[2] = "M";
  st.ship[2][2].cargoValue = 2.0f / 3.0f;
  for (int w = 1; w <= kPlanets; ++w)
    st.planet[w] = {static_cast<float>(w * 10 + 30), static_cast<float>(-w * 2 - 18), static_cast<float>(w % 4 + 2),
                    static_cast<float>(31989 + w), static_cast<float>(w % 2)};
  for (int b = 1; b <= kBlackHoles; ++b) st.blackHole[b] = {static_cast<float>(-170 + b), static_cast<float>(b * 14)};
  st.blackHole[5] = {-170, 70};
}

// Equal to the seven significant digits a save file keeps.
::testing::AssertionResult sameToSevenDigits(float a, float b) {
  if (a == b || std::fabs(a - b) <= 1e-6f * std::fabs(a)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " vs " << b;
}

void expectSamePersistentState(const GameState& a, const GameState& b) {
  for (int p = 1; p <= 2; ++p) {
    SCOPED_TRACE("player " + std::to_string(p));
    EXPECT_EQ(a.player[p].portX, b.player[p].portX);
    EXPECT_EQ(a.player[p].portY, b.player[p].portY);
    EXPECT_EQ(a.player[p].credits, b.player[p].credits);
    EXPECT_EQ(a.player[p].portArmor, b.player[p].portArmor);
    for (int s = 1; s <= kMaxShips; ++s) {
      SCOPED_TRACE("slot " + std::to_string(s));
      const Ship& x = a.ship[p][s];
      const Ship& y = b.ship[p][s];
      EXPECT_EQ(x.active, y.active);
      EXPECT_EQ(x.x, y.x);
      EXPECT_EQ(x.y, y.y);
      EXPECT_EQ(x.podCount, y.podCount);
      EXPECT_EQ(x.armor, y.armor);
      EXPECT_EQ(x.control, y.control);
      EXPECT_EQ(x.retros, y.retros);
      EXPECT_EQ(x.typeName, y.typeName);
      EXPECT_EQ(x.name, y.name);
      EXPECT_EQ(x.cargo, y.cargo);
      EXPECT_TRUE(sameToSevenDigits(x.cargoValue, y.cargoValue));
      for (int k = 1; k <= kPodPositions; ++k) EXPECT_EQ(x.pod[k], y.pod[k]);
    }
  }
  EXPECT_EQ(a.warperX, b.warperX);
  EXPECT_EQ(a.warperY, b.warperY);
  for (int w = 1; w <= kPlanets; ++w) {
    EXPECT_EQ(a.planet[w].x, b.planet[w].x);
    EXPECT_EQ(a.planet[w].y, b.planet[w].y);
    EXPECT_EQ(a.planet[w].mines, b.planet[w].mines);
    EXPECT_EQ(a.planet[w].robots, b.planet[w].robots);
    EXPECT_EQ(a.planet[w].minerals, b.planet[w].minerals);
  }
  for (int h = 1; h <= kBlackHoles; ++h) {
    EXPECT_EQ(a.blackHole[h].x, b.blackHole[h].x);
    EXPECT_EQ(a.blackHole[h].y, b.blackHole[h].y);
  }
}

// A test game whose slot files live in a temporary directory, with the game's
// error handler installed and every reported code recorded. The visible text
// is also taken just before each report, since the handler's two lines can
// cover a message printed before the failure.
struct SaveGame {
  TempDir dir{"save"};
  TestGame t;
  Game& g = t.game;
  std::vector<int> codes;
  std::vector<std::vector<std::string>> shownAtErrors;

  SaveGame() {
    g.paths.gameDirectory = dir.str();
    t.screen.setDirectory(dir.str());
    t.state.maxShips = kMaxShips;
    t.screen.setErrorHandler([this](int code) {
      codes.push_back(code);
      shownAtErrors.push_back(readTextGrid(t.screen.visiblePage()));
      onRunTimeError(g, code);
    });
  }
  bool menu(const std::string& keys, bool& restored) {
    t.keys(keys);
    return t.run([&] { restored = runSaveMenu(g); });
  }
  bool everShown(const std::string& text) const {
    auto holds = [&](const std::vector<std::string>& grid) {
      return std::any_of(grid.begin(), grid.end(),
                         [&](const std::string& r) { return r.find(text) != std::string::npos; });
    };
    if (holds(readTextGrid(t.screen.visiblePage()))) return true;
    return std::any_of(shownAtErrors.begin(), shownAtErrors.end(), holds);
  }
};

TEST(SaveMenu, OffersThreeChoicesAndCancelChangesNothing) {
  SaveGame s;
  fillFixture(s.t.state);
  s.t.state.optionsPending = true;
  const GameState before = s.t.state;
  bool restored = true;
  ASSERT_TRUE(s.menu("x9{Enter}{Left}3", restored));
  EXPECT_FALSE(restored);
  EXPECT_FALSE(s.t.state.optionsPending);
  EXPECT_EQ(s.t.text(1), "1-SAVE");
  EXPECT_EQ(s.t.text(2), "2-RESTORE");
  EXPECT_EQ(s.t.text(3), "3-CANCEL");
  EXPECT_EQ(s.t.text(4), "CHOICE:");  // keys are not echoed
  EXPECT_EQ(s.t.screen.cursorRow(), 4);
  EXPECT_EQ(s.t.screen.cursorColumn(), 8);
  EXPECT_TRUE(namesIn(s.dir).empty());
  EXPECT_TRUE(s.codes.empty());
  s.t.state.optionsPending = before.optionsPending;
  expectSamePersistentState(before, s.t.state);
}

TEST(SaveMenu, SaveWritesEveryRecordInFileOrder) {
  SaveGame s;
  fillFixture(s.t.state);
  s.t.screen.setColor(14);
  bool restored = true;
  ASSERT_TRUE(s.menu("13 ", restored));
  EXPECT_FALSE(restored);
  EXPECT_TRUE(s.codes.empty());
  EXPECT_EQ(s.t.text(1), "Which slot to save (1-9)? 3");
  EXPECT_EQ(s.t.text(2), "Game saved.. Press any key to continue...");
  EXPECT_EQ(s.t.screen.foreground(), 15);
  EXPECT_EQ(namesIn(s.dir), std::set<std::string>{"VASTARON.SV3"});

  bool crlf = false;
  const auto lines = splitRecords(readBytes(s.dir.file("VASTARON.SV3")), crlf);
  EXPECT_TRUE(crlf);
  ASSERT_EQ(lines.size(), 317u);
  // Player 1: its record, then five lines for each slot.
  EXPECT_EQ(lines[0], "-30,12,36500,20,-5,7");
  EXPECT_EQ(lines[1], R"(-28,14,2,8,0,"","Cargo Ship","S.S. Alpha",0,1,0)");
  EXPECT_EQ(lines[2], R"("C")");
  EXPECT_EQ(lines[3], R"("M")");
  EXPECT_EQ(lines[4], R"("")");  // unfitted positions are written too
  EXPECT_EQ(lines[5], R"("")");
  // Slot 3 is empty (active 0) but keeps and saves its stale values.
  EXPECT_EQ(lines[11], R"(103,-53,3,1,1,"-","Cargo Ship","S.S. Ship 1-3",30,0,3.75)");
  EXPECT_EQ(lines[146], R"(130,-80,0,1,0,"-","Ordanance Ship","S.S. Ship 1-30",300,0,37.5)");
  // Player 2 from line 152, carrying the same warper position.
  EXPECT_EQ(lines[151], "25,-8,1234567,-3,-5,7");
  EXPECT_EQ(lines[157], R"(202,-102,2,0,0,"-","Ordanance Ship","S.S. Ship 2-2",20,1,.6666667)");
  EXPECT_EQ(lines[301], R"("")");
  // Planets from line 303, black holes from line 313.
  EXPECT_EQ(lines[302], "40,-20,3,1,31990");
  EXPECT_EQ(lines[311], "130,-38,4,0,31999");
  EXPECT_EQ(lines[312], "-169,14");
  EXPECT_EQ(lines[316], "-170,70");
}

TEST(SaveMenu, SavePromptWaitsForASlotDigit) {
  SaveGame s;
  fillFixture(s.t.state);
  bool restored = true;
  ASSERT_TRUE(s.menu("10aQ{Right}{Esc}{Enter}{Home} 3 ", restored));
  EXPECT_FALSE(restored);
  EXPECT_EQ(s.t.text(1), "Which slot to save (1-9)? 3");
  EXPECT_EQ(namesIn(s.dir), std::set<std::string>{"VASTARON.SV3"});
  // Without a digit the prompt never ends.
  SaveGame stuck;
  ASSERT_FALSE(stuck.menu("10a{Up}", restored));
  EXPECT_EQ(stuck.t.text(1), "Which slot to save (1-9)?");
  EXPECT_TRUE(namesIn(stuck.dir).empty());
}

TEST(SaveMenu, SaveReplacesTheSlotsEarlierGameCompletely) {
  SaveGame s;
  std::string old;
  for (int i = 0; i < 400; ++i) old += "9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9\r\n";
  writeBytes(s.dir.file("VASTARON.SV5"), old);
  fillFixture(s.t.state);
  bool restored = true;
  ASSERT_TRUE(s.menu("15 ", restored));
  bool crlf = false;
  const auto lines = splitRecords(readBytes(s.dir.file("VASTARON.SV5")), crlf);
  ASSERT_EQ(lines.size(), 317u);
  EXPECT_EQ(lines[0], "-30,12,36500,20,-5,7");
  EXPECT_EQ(lines[316], "-170,70");
  EXPECT_EQ(namesIn(s.dir), std::set<std::string>{"VASTARON.SV5"});
}

TEST(SaveMenu, RestoreGivesBackTheSavedGameAndKeepsTheTurnState) {
  SaveGame saver;
  fillFixture(saver.t.state);
  bool restored = false;
  ASSERT_TRUE(saver.menu("13 ", restored));

  SaveGame loader;
  fs::copy_file(saver.dir.file("VASTARON.SV3"), loader.dir.file("VASTARON.SV3"));
  GameState& st = loader.t.state;
  st.currentPlayer = 2;
  st.currentShip = 17;
  st.turnUsed = true;
  st.placeKind = PlaceKind::SpacePort;
  st.liveCount = {0, 5, 7};
  st.optionsPending = true;
  ASSERT_TRUE(loader.menu("23 ", restored));
  EXPECT_TRUE(restored);
  EXPECT_TRUE(loader.codes.empty());
  EXPECT_EQ(loader.t.text(1), "Which slot to load (1-9)? 3");
  EXPECT_EQ(loader.t.text(2), "Game loaded.. Press any key to continue...");
  expectSamePersistentState(saver.t.state, st);
  // Only the saved part of the state is replaced.
  EXPECT_EQ(st.currentPlayer, 2);
  EXPECT_EQ(st.currentShip, 17);
  EXPECT_TRUE(st.turnUsed);
  EXPECT_EQ(st.placeKind, PlaceKind::SpacePort);
  EXPECT_EQ(st.liveCount[2], 7);
  EXPECT_EQ(st.maxShips, kMaxShips);
  EXPECT_FALSE(st.optionsPending);
}

TEST(SaveMenu, LoadPromptIsLeftByAnyKeyButASlotDigit) {
  for (const std::string key : {"0", "a", "{Right}", "{Esc}", "{Enter}", " ", "{F12}"}) {
    SCOPED_TRACE(key);
    SaveGame s;
    writeBytes(s.dir.file("VASTARON.SV1"), "1,2,3,4,5,6\r\n");
    fillFixture(s.t.state);
    const GameState before = s.t.state;
    bool restored = false;
    // Returns by itself, without waiting for a further key.
    ASSERT_TRUE(s.menu("2" + key, restored));
    EXPECT_TRUE(restored);  // a new round starts all the same
    EXPECT_EQ(s.t.text(1), "Which slot to load (1-9)?");
    EXPECT_EQ(s.t.text(2), "");
    EXPECT_TRUE(s.codes.empty());
    expectSamePersistentState(before, s.t.state);
  }
}

TEST(SaveMenu, RestoringAnEmptySlotReportsOnceAndKeepsTheGame) {
  SaveGame s;
  fillFixture(s.t.state);
  const GameState before = s.t.state;
  bool restored = false;
  ASSERT_TRUE(s.menu("29 ", restored));  // the last key answers "Press any key"
  EXPECT_TRUE(restored);                 // a new round starts all the same
  EXPECT_EQ(s.codes, std::vector<int>{53});
  EXPECT_EQ(s.t.host.tones.size(), 1u);
  // The report covers only what it prints, here the start of the prompt.
  EXPECT_EQ(s.t.text(1), "ERROR CODE 53 load (1-9)? 9");
  EXPECT_EQ(s.t.text(2), "File not found");
  EXPECT_EQ(s.t.text(3), "Game not loaded.. Press any key to continue...");
  EXPECT_EQ(persistentStateText(s.t.state), persistentStateText(before));
  EXPECT_TRUE(namesIn(s.dir).empty());
}

// Whatever is wrong with the slot, the running game stays exactly as it was,
// the first failure is the one report, and the player is told nothing loaded.
TEST(SaveMenu, ASlotThatIsNotAWholeSaneGameLoadsNothing) {
  SaveGame saver;
  fillFixture(saver.t.state);
  bool restored = false;
  ASSERT_TRUE(saver.menu("12 ", restored));
  const std::string full = readBytes(saver.dir.file("VASTARON.SV2"));
  GameState damaged = saver.t.state;
  damaged.player[1].credits = -1000;      // traps the repair prompt
  GameState overflowing = saver.t.state;  // sums with it turn credits into "not a number"
  overflowing.ship[2][5].cargoValue = 3.4e38f;

  struct Case {
    const char* name;
    std::function<void(const std::string& path)> make;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {"ten records", [&](const std::string& p) { writeBytes(p, firstLines(full, 10)); }, 62, "Input past end of file"},
      {"cut in the first record", [](const std::string& p) { writeBytes(p, "-30,12"); }, 62, "Input past end of file"},
      {"cut in the last record", [&](const std::string& p) { writeBytes(p, full.substr(0, full.size() - 6)); }, 62,
       "Input past end of file"},
      {"credits below 0", [&](const std::string& p) { writeBytes(p, persistentStateText(damaged)); }, 13,
       "Type mismatch"},
      {"a cargo value of 3.4E+38", [&](const std::string& p) { writeBytes(p, persistentStateText(overflowing)); }, 13,
       "Type mismatch"},
#ifndef _WIN32  // pipes and devices in the file system
      {"a pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, 75, "Path/File access error"},
      {"a link to an endless device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, 75,
       "Path/File access error"},
#endif
      {"a name without end", [&](const std::string& p) { writeBytes(p, full.substr(0, 40) + std::string(70000, 'x')); },
       59, "Bad record length"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveGame s;
    c.make(s.dir.file("VASTARON.SV2"));
    GameState& st = s.t.state;
    st.player[1] = {1, 2, 3, 4};
    st.ship[1][2].pod = {"", "x", "x", "x", "x"};
    st.ship[1][3].name = "S.S. Old";
    st.warperX = 99;
    st.currentPlayer = 2;
    const GameState before = st;
    ASSERT_TRUE(s.menu("22 ", restored));
    EXPECT_TRUE(restored);
    EXPECT_EQ(s.codes, std::vector<int>{c.code});
    EXPECT_EQ(s.t.text(2), c.message);
    EXPECT_EQ(s.t.text(3), "Game not loaded.. Press any key to continue...");
    EXPECT_EQ(persistentStateText(st), persistentStateText(before));
    EXPECT_EQ(st.currentPlayer, 2);
    EXPECT_FALSE(s.t.screen.files().isOpen());
  }
}

// POSIX only: a file-size limit, pipes, symbolic links, permission bits and
// flock.
#ifndef _WIN32
// Writes larger than `bytes` fail for this process while it lives, as on a
// full disk (root is not stopped by permissions, but it is by this limit).
struct FileSizeLimit {
  rlimit old{};
  void (*oldHandler)(int) = nullptr;
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old);
    oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
  }
};

TEST(SaveMenu, AFailedSaveLeavesTheSlotsEarlierGameIntact) {
  const std::string earlier = "1,2,3,4,5,6\r\n" + std::string(5000, '7') + "\r\n";
  enum class Setup { DiskFull, SlotIsADirectory, SlotIsAPipe, SlotLinksToADevice, SlotLinksToItself, NoSuchDirectory };
  const std::pair<Setup, int> setups[] = {{Setup::DiskFull, 61},          {Setup::SlotIsADirectory, 75},
                                          {Setup::SlotIsAPipe, 75},       {Setup::SlotLinksToADevice, 75},
                                          {Setup::SlotLinksToItself, 57}, {Setup::NoSuchDirectory, 76}};
  for (const auto& [setup, code] : setups) {
    SCOPED_TRACE(static_cast<int>(setup));
    SaveGame s;
    fillFixture(s.t.state);
    const std::string slot = s.dir.file("VASTARON.SV3");
    if (setup == Setup::SlotIsADirectory)
      fs::create_directory(slot);
    else if (setup == Setup::SlotIsAPipe)
      ASSERT_EQ(mkfifo(slot.c_str(), 0644), 0);
    else if (setup == Setup::SlotLinksToADevice)
      fs::create_symlink("/dev/null", slot);
    else if (setup == Setup::SlotLinksToItself)
      fs::create_symlink("VASTARON.SV3", slot);
    else
      writeBytes(slot, earlier);
    if (setup == Setup::NoSuchDirectory) s.t.screen.setDirectory(s.dir.file("missing"));
    bool restored = true;
    {
      FileSizeLimit limit(setup == Setup::DiskFull ? 1024 : RLIM_INFINITY);
      ASSERT_TRUE(s.menu("13 ", restored));
    }
    EXPECT_FALSE(restored);
    EXPECT_EQ(s.codes, std::vector<int>{code});  // the cause, reported once
    EXPECT_EQ(s.t.text(3), "Game not saved.. Press any key to continue...");
    const fs::file_status kept = fs::symlink_status(slot);
    if (setup == Setup::SlotIsADirectory)
      EXPECT_TRUE(fs::is_directory(kept));
    else if (setup == Setup::SlotIsAPipe)
      EXPECT_TRUE(fs::is_fifo(kept));
    else if (setup == Setup::SlotLinksToADevice || setup == Setup::SlotLinksToItself)
      EXPECT_TRUE(fs::is_symlink(kept));
    else
      EXPECT_EQ(readBytes(slot), earlier);
    // No half-written file is left behind.
    EXPECT_EQ(namesIn(s.dir), std::set<std::string>{"VASTARON.SV3"});
  }
}

TEST(SaveMenu, ASaveAfterAFailedOneWorks) {
  SaveGame s;
  fillFixture(s.t.state);
  writeBytes(s.dir.file("VASTARON.SV4"), "old\r\n");
  bool restored = true;
  {
    FileSizeLimit limit(512);
    ASSERT_TRUE(s.menu("14 ", restored));
  }
  ASSERT_FALSE(s.codes.empty());
  EXPECT_EQ(readBytes(s.dir.file("VASTARON.SV4")), "old\r\n");
  s.codes.clear();
  ASSERT_TRUE(s.menu("14 ", restored));
  EXPECT_TRUE(s.codes.empty());
  bool crlf = false;
  EXPECT_EQ(splitRecords(readBytes(s.dir.file("VASTARON.SV4")), crlf).size(), 317u);
  EXPECT_EQ(namesIn(s.dir), std::set<std::string>{"VASTARON.SV4"});
}

// A slot that is a symbolic link is saved through it: the file it names takes
// the new game (its temporary file made beside that file) and the link stays.
TEST(SaveMenu, ASlotThatIsALinkIsSavedThroughIt) {
  for (const bool dangling : {false, true}) {
    SCOPED_TRACE(dangling ? "to no file yet" : "to a saved game");
    SaveGame s;
    TempDir elsewhere{"save-target"};
    fs::create_directory(elsewhere.path / "games");
    const std::string target = elsewhere.file("games/kept.sav");
    if (!dangling) writeBytes(target, "old game\r\n");
    fs::create_symlink("../" + elsewhere.path.filename().string() + "/games/kept.sav", s.dir.file("VASTARON.SV6"));
    fillFixture(s.t.state);
    bool restored = true;
    ASSERT_TRUE(s.menu("16 ", restored));
    EXPECT_TRUE(s.codes.empty());
    EXPECT_EQ(s.t.text(2), "Game saved.. Press any key to continue...");
    EXPECT_TRUE(fs::is_symlink(s.dir.file("VASTARON.SV6")));
    EXPECT_EQ(readBytes(target), persistentStateText(s.t.state));
    EXPECT_EQ(namesIn(s.dir), std::set<std::string>{"VASTARON.SV6"});
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere.path / "games"), fs::directory_iterator()), 1);
  }
}

// A save keeps the permissions the slot had.
TEST(SaveMenu, ASaveKeepsTheSlotsPermissions) {
  SaveGame s;
  writeBytes(s.dir.file("VASTARON.SV2"), "old\r\n");
  fs::permissions(s.dir.file("VASTARON.SV2"), fs::perms::owner_read | fs::perms::owner_write);
  bool restored = true;
  ASSERT_TRUE(s.menu("12 ", restored));
  EXPECT_TRUE(s.codes.empty());
  EXPECT_EQ(fs::status(s.dir.file("VASTARON.SV2")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

// What saves killed in the middle left behind: temporary files of the game's
// own naming (".VASTARON.SVn.tmp", a process number and perhaps a dot and a
// count) that no running save holds. The next save of that slot removes those beside it; every other file
// stays.
TEST(SaveMenu, TheNextSaveOfASlotRemovesItsLeftovers) {
  SaveGame s;
  const std::vector<std::string> leftovers = {".VASTARON.SV3.tmp4242", ".VASTARON.SV3.tmp1", ".VASTARON.SV3.tmp1.2"};
  const std::set<std::string> others = {".VASTARON.SV3.tmp42x", ".VASTARON.SV3.tmp",     "VASTARON.SV3.tmp9",
                                        ".VASTARON.SV4.tmp99",  ".VASTARON.SV3.tmp77",   ".VASTARON.SV3.tmp1.",
                                        ".VASTARON.SV3.tmp1.x", ".VASTARON.SV3.tmp1.2.3"};
  for (const auto& name : leftovers) writeBytes(s.dir.file(name), "half a game");
  for (const auto& name : others) writeBytes(s.dir.file(name), "not ours");
  // One is being written by a save that still runs: it holds the lock.
  const int held = ::open(s.dir.file(".VASTARON.SV3.tmp77").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  fillFixture(s.t.state);
  bool restored = true;
  ASSERT_TRUE(s.menu("13 ", restored));
  ::close(held);
  EXPECT_TRUE(s.codes.empty());
  std::set<std::string> expected = others;
  expected.insert("VASTARON.SV3");
  EXPECT_EQ(namesIn(s.dir), expected);
}

#endif

TEST(SaveMenu, StartingTheGameRemovesTheLeftoversOfEverySlot) {
  SaveGame s;
  for (int slot = 1; slot <= 9; ++slot)
    writeBytes(s.dir.file(".VASTARON.SV" + std::to_string(slot) + ".tmp31337"), "x");
  writeBytes(s.dir.file("VASTARON.SV1"), "kept");
  s.g.paths.dataDirectory = VASTARON_SOURCE_DIR "/data";
  s.t.run([&] { startUp(s.g); });  // up to the title's wait
  EXPECT_EQ(namesIn(s.dir), std::set<std::string>{"VASTARON.SV1"});
}

// The repair prompt asks until the count can be paid; with credits below 0
// nothing can, and only F1 got out. Every game a restore accepts can leave it
// with 0, whatever it holds at the ends of its ranges; the trap is refused.
TEST(SaveMenu, TheRepairPromptCanBeLeftInEveryGameARestoreAccepts) {
  struct Case {
    float credits, armor, podCount;
    bool accepted;
  };
  const Case cases[] = {
      {0, -5, 4, true},    {0.5f, 0.25f, 0, true}, {1e9f, 12.5f, 4, true},
      {0, 3.75f, 2, true}, {-1000, 1, 2, false},   {-0.5f, 1, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.credits) + " credits, armor " + std::to_string(c.armor));
    SaveGame s;
    fillFixture(s.t.state);
    GameState slot = s.t.state;
    slot.player[1].credits = c.credits;
    Ship& ship = slot.ship[1][1];
    ship.armor = c.armor;
    ship.podCount = c.podCount;
    writeBytes(s.dir.file("VASTARON.SV4"), persistentStateText(slot));
    EXPECT_EQ(restoreSlot(s.g, 4), c.accepted);
    if (!c.accepted) {
      EXPECT_EQ(s.codes, std::vector<int>{13});
      continue;
    }
    s.t.state.currentPlayer = 1;
    s.t.state.currentShip = 1;
    s.t.keys("0{Enter}");
    EXPECT_TRUE(s.t.run([&] { repairShip(s.g, 600); })) << "the prompt did not let go";
    EXPECT_EQ(s.t.state.player[1].credits, c.credits);
  }
}

}  // namespace
}  // namespace vastaron
