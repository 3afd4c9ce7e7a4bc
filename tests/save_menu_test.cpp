// The save/restore menu: the slot prompts, the save file's layout, restoring,
// and what a missing, short or unwritable slot file does.
#include "persist/save_menu.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "persist/error_handler.h"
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
    if (line.empty() || line.back() != '\r') allCrLf = false;
    else line.pop_back();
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
    st.planet[w] = {static_cast<float>(w * 10 + 30), static_cast<float>(-w * 2 - 18),
                    static_cast<float>(w % 4 + 2), static_cast<float>(31989 + w), static_cast<float>(w % 2)};
  for (int b = 1; b <= kBlackHoles; ++b)
    st.blackHole[b] = {static_cast<float>(-170 + b), static_cast<float>(b * 14)};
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
      return std::any_of(grid.begin(), grid.end(), [&](const std::string& r) { return r.find(text) != std::string::npos; });
    };
    if (holds(readTextGrid(t.screen.visiblePage()))) return true;
    return std::any_of(shownAtErrors.begin(), shownAtErrors.end(), holds);
  }
};

TEST(SaveMenu, OffersThreeChoicesAndCancelChangesNothing) {
  SaveGame s;
  fillFixture(s.t.state);
  s.t.state.optionsPending = 1;
  const GameState before = s.t.state;
  bool restored = true;
  ASSERT_TRUE(s.menu("x9{Enter}{Left}3", restored));
  EXPECT_FALSE(restored);
  EXPECT_EQ(s.t.state.optionsPending, 0);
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
  st.turnUsed = 1;
  st.placeKind = 3;
  st.liveCount = {0, 5, 7};
  st.optionsPending = 1;
  ASSERT_TRUE(loader.menu("23 ", restored));
  EXPECT_TRUE(restored);
  EXPECT_TRUE(loader.codes.empty());
  EXPECT_EQ(loader.t.text(1), "Which slot to load (1-9)? 3");
  EXPECT_EQ(loader.t.text(2), "Game loaded.. Press any key to continue...");
  expectSamePersistentState(saver.t.state, st);
  // Only the saved part of the state is replaced.
  EXPECT_EQ(st.currentPlayer, 2);
  EXPECT_EQ(st.currentShip, 17);
  EXPECT_EQ(st.turnUsed, 1);
  EXPECT_EQ(st.placeKind, 3);
  EXPECT_EQ(st.liveCount[2], 7);
  EXPECT_EQ(st.maxShips, kMaxShips);
  EXPECT_EQ(st.optionsPending, 0);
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

TEST(SaveMenu, RestoringAnEmptySlotReportsEachRecordAndKeepsTheGame) {
  SaveGame s;
  fillFixture(s.t.state);
  const GameState before = s.t.state;
  bool restored = false;
  ASSERT_TRUE(s.menu("29 ", restored));
  EXPECT_TRUE(restored);
  ASSERT_FALSE(s.codes.empty());
  EXPECT_EQ(s.codes[0], 53);
  EXPECT_EQ(std::count(s.codes.begin(), s.codes.end(), 52), 317);
  EXPECT_EQ(s.codes.size(), 318u);
  // The last report and the closing message are what stays on the screen;
  // the report covers only what it prints, here the start of the prompt.
  EXPECT_EQ(s.t.text(1), "ERROR CODE 52 load (1-9)? 9");
  EXPECT_EQ(s.t.text(2), "Bad file name or number");
  EXPECT_EQ(s.t.text(3), "Game loaded.. Press any key to continue...");
  ASSERT_GE(s.shownAtErrors.size(), 2u);
  EXPECT_EQ(s.shownAtErrors[1][0].substr(0, 14), "ERROR CODE 53 ");
  EXPECT_EQ(s.shownAtErrors[1][1].substr(0, 14), "File not found");
  expectSamePersistentState(before, s.t.state);
  EXPECT_TRUE(namesIn(s.dir).empty());
}

TEST(SaveMenu, AFileThatEndsEarlyKeepsWhatWasRead) {
  // The source of the slot file: the fixture game saved.
  SaveGame saver;
  fillFixture(saver.t.state);
  bool restored = false;
  ASSERT_TRUE(saver.menu("12 ", restored));
  const std::string full = readBytes(saver.dir.file("VASTARON.SV2"));
  const GameState& saved = saver.t.state;

  struct Case {
    const char* name;
    std::string bytes;
    std::size_t fiftyTwos;  // reports after the 62
  };
  const Case cases[] = {
      // Ten whole records: player 1, slot 1 and slot 2 up to its third pod.
      {"ten records", firstLines(full, 10), 306},
      // The first record cut after two of its six items.
      {"cut in the first record", "-30,12", 316},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveGame s;
    writeBytes(s.dir.file("VASTARON.SV2"), c.bytes);
    GameState& st = s.t.state;
    st.player[1] = {1, 2, 3, 4};
    st.ship[1][2].pod = {"", "x", "x", "x", "x"};
    st.ship[1][3].name = "S.S. Old";
    st.warperX = 99;
    ASSERT_TRUE(s.menu("22 ", restored));
    EXPECT_TRUE(restored);
    ASSERT_FALSE(s.codes.empty());
    EXPECT_EQ(s.codes[0], 62);
    EXPECT_EQ(static_cast<std::size_t>(std::count(s.codes.begin(), s.codes.end(), 52)), c.fiftyTwos);
    EXPECT_EQ(s.codes.size(), c.fiftyTwos + 1);
    EXPECT_TRUE(s.everShown("Game loaded.. Press any key to continue..."));
    EXPECT_EQ(st.player[1].portX, -30);
    EXPECT_EQ(st.player[1].portY, 12);
    EXPECT_EQ(st.ship[1][3].name, "S.S. Old");
    EXPECT_EQ(st.player[2].portX, 0);
  }
  // In the ten-record case the read stopped inside slot 2's pods.
  SaveGame s;
  writeBytes(s.dir.file("VASTARON.SV2"), firstLines(full, 10));
  s.t.state.ship[1][2].pod = {"", "x", "x", "x", "x"};
  s.t.state.player[1].credits = 3;
  ASSERT_TRUE(s.menu("22 ", restored));
  EXPECT_EQ(s.t.state.player[1].credits, 36500);
  EXPECT_EQ(s.t.state.warperX, -5);
  EXPECT_EQ(s.t.state.ship[1][1].name, "S.S. Alpha");
  EXPECT_EQ(s.t.state.ship[1][2].name, saved.ship[1][2].name);
  EXPECT_EQ(s.t.state.ship[1][2].pod[3], saved.ship[1][2].pod[3]);
  EXPECT_EQ(s.t.state.ship[1][2].pod[4], "x");
}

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
  enum class Setup { DiskFull, SlotIsADirectory, NoSuchDirectory };
  for (Setup setup : {Setup::DiskFull, Setup::SlotIsADirectory, Setup::NoSuchDirectory}) {
    SCOPED_TRACE(static_cast<int>(setup));
    SaveGame s;
    fillFixture(s.t.state);
    std::set<std::string> expectedNames = {"VASTARON.SV3"};
    if (setup == Setup::SlotIsADirectory) fs::create_directory(s.dir.file("VASTARON.SV3"));
    else writeBytes(s.dir.file("VASTARON.SV3"), earlier);
    if (setup == Setup::NoSuchDirectory) s.t.screen.setDirectory(s.dir.file("missing"));
    bool restored = true;
    {
      FileSizeLimit limit(setup == Setup::DiskFull ? 1024 : RLIM_INFINITY);
      ASSERT_TRUE(s.menu("13 ", restored));
    }
    EXPECT_FALSE(restored);
    ASSERT_FALSE(s.codes.empty());
    EXPECT_NE(s.codes[0], 52);  // the cause is reported first
    EXPECT_TRUE(s.everShown("Game saved.. Press any key to continue..."));
    if (setup == Setup::SlotIsADirectory) EXPECT_TRUE(fs::is_directory(s.dir.file("VASTARON.SV3")));
    else EXPECT_EQ(readBytes(s.dir.file("VASTARON.SV3")), earlier);
    // No half-written file is left behind.
    EXPECT_EQ(namesIn(s.dir), expectedNames);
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

}  // namespace
}  // namespace vastaron
