// The persistent state as the 317 records of a save file: the order and form
// of the records, writing them, reading them back, and the failure rules.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "play/error_handler.h"
#include "rules/new_game.h"
#include "screen/number_form.h"
#include "state/save_records.h"
#include "temp_dir.h"
#include "test_game.h"

namespace vastaron {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::TestGame;

// Checks that a game state turns into 317 lines of save text and comes back unchanged, and that
// bad input gives a fixed code. A state is filled by hand or by starting a seeded new game, turned
// to text or written through the screen's file layer, and read into a second state, whose text is
// then compared with the first. Failures are checked as returned codes, with the run-time error
// handler left uncalled. The last tests hold single fields to their limits, where an empty string
// means the state is accepted and otherwise the bad field is named.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

using testing::readFile;

// Each instance has its own scratch directory, so two of them in one test, or one per loop pass,
// never share a slot file. The error handler captures `this`, so an instance must stay where it
// was constructed.
struct SaveGame : TestGame {
  TempDir dir{"records"};
  // Codes that reached the run-time error handler, in order. Tests expect this to stay empty,
  // which shows that the readers and writers return a failure and do not raise it.
  std::vector<int> codes;
  SaveGame() {
    screen.setDirectory(dir.str());
    screen.setErrorHandler([this](int code) {
      codes.push_back(code);
      onRunTimeError(game, code);
    });
  }
  fs::path file(const std::string& name = "VASTARON.SV1") const { return dir.path / name; }
};

// Distinct values in every record kind, so each line shows its field order.
void fillFixture(GameState& s) {
  s.player[1] = {-12, 5, 36500, 20};
  s.player[2] = {30, -7, 125, -2};
  s.warperX = -150;
  s.warperY = 64;
  Ship& a = s.ship[1][1];
  a.x = 1, a.y = -2, a.podCount = 2, a.armor = 8, a.control = 1;
  a.retros = "R", a.typeName = "Ordanance Ship", a.name = "S.S. Hood";
  a.cargo = 30, a.active = 1, a.cargoValue = 2.75f;
  a.pod[1] = "C", a.pod[2] = "M";
  Ship& dead = s.ship[1][30];  // a destroyed ship keeps its stale values
  dead.x = 4, dead.podCount = 4, dead.name = "S.S. Gone", dead.retros = "-";
  dead.pod = {"", "L", "L", "-", "M"};
  Ship& b = s.ship[2][1];
  b.x = 33, b.y = -9, b.podCount = 1, b.armor = 3, b.active = 1, b.name = "S.S. Ajax", b.pod[1] = "L";
  s.ship[2][30].pod[4] = "C";
  s.planet[1] = {8, 5, 3, 120.5f, 1};
  s.planet[10] = {-45, 45, 0, 0, 0};
  s.blackHole[1] = {-50, 10};
  s.blackHole[5] = {20, -33};
}

TEST(SaveRecordsText, EveryRecordInFileOrderWithItsItemForms) {
  GameState s;
  fillFixture(s);
  const std::string text = persistentStateText(s);
  // Needs its own check, because linesOf returns the same lines whether or not the last one is
  // terminated.
  ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
  const auto lines = linesOf(text);
  // Each player takes 1 record plus 30 ships of 5 records (the ship and its 4 pods), so 151. Two
  // players make 302, and 10 planets and 5 black holes bring it to 317.
  ASSERT_EQ(lines.size(), 317u);
  // linesOf splits only at the CR LF pair, so a lone CR or LF would stay inside a line and show up
  // here.
  for (const auto& line : lines) EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
  struct Line {
    int number;
    const char* text;
  };
  const Line expected[] = {
      {1, "-12,5,36500,20,-150,64"},
      {2, R"(1,-2,2,8,1,"R","Ordanance Ship","S.S. Hood",30,1,2.75)"},
      {3, R"("C")"},
      {4, R"("M")"},
      {5, R"("")"},
      {6, R"("")"},
      {7, R"(0,0,0,0,0,"","","",0,0,0)"},
      {147, R"(4,0,4,0,0,"-","","S.S. Gone",0,0,0)"},
      {148, R"("L")"},
      {149, R"("L")"},
      {150, R"("-")"},
      {151, R"("M")"},
      {152, "30,-7,125,-2,-150,64"},
      {153, R"(33,-9,1,3,0,"","","S.S. Ajax",0,1,0)"},
      {154, R"("L")"},
      {302, R"("C")"},
      {303, "8,5,3,1,120.5"},
      {312, "-45,45,0,0,0"},
      {313, "-50,10"},
      {317, "20,-33"},
  };
  for (const auto& [n, want] : expected) EXPECT_EQ(lines[static_cast<std::size_t>(n - 1)], want) << "line " << n;
}

TEST(SaveRecordsText, NewGameGivesPlayerPlanetAndBlackHoleLinesWhereExpected) {
  TestGame t;
  t.screen.randomize(7);
  startNewGame(t.game);
  const auto lines = linesOf(persistentStateText(t.state));
  ASSERT_EQ(lines.size(), 317u);
  // Splits at every comma and pays no heed to quotes, so the field counts below hold only while no
  // name contains a comma.
  auto fields = [](const std::string& line) {
    std::vector<std::string> f;
    std::stringstream in(line);
    for (std::string item; std::getline(in, item, ',');) f.push_back(item);
    return f;
  };
  // Player records: six bare numbers, credits and armor in the middle.
  for (int n : {1, 152}) {
    const auto f = fields(lines[static_cast<std::size_t>(n - 1)]);
    ASSERT_EQ(f.size(), 6u) << n;
    EXPECT_EQ(f[2], "36000");
    EXPECT_EQ(f[3], "20");
  }
  // Ship records: strings quoted, numbers bare.
  const auto ship = fields(lines[1]);
  ASSERT_EQ(ship.size(), 11u);
  EXPECT_EQ(ship[2], "2");
  EXPECT_EQ(ship[5], R"("")");
  // Six characters: the opening quote and the five of the name's fixed start. The rest of the name
  // is left open.
  EXPECT_EQ(ship[7].substr(0, 6), R"("S.S. )");
  EXPECT_EQ(ship[9], "1");
  for (int n = 303; n <= 312; ++n) EXPECT_EQ(fields(lines[static_cast<std::size_t>(n - 1)]).size(), 5u) << n;
  for (int n = 313; n <= 317; ++n) EXPECT_EQ(fields(lines[static_cast<std::size_t>(n - 1)]).size(), 2u) << n;
  EXPECT_EQ(fields(lines[302])[0], formatNumberBare(t.state.planet[1].x));
  EXPECT_EQ(fields(lines[312])[1], formatNumberBare(t.state.blackHole[1].y));
}

TEST(SaveRecordsFile, WrittenRecordsReadBackIntoAFreshState) {
  SaveGame out;
  out.screen.randomize(11);
  startNewGame(out.game);
  // Laid over the new game, so the file holds both generated values and the chosen odd ones, such
  // as the destroyed ship.
  fillFixture(out.state);
  // Seven significant digits: the text form must keep enough of them for the very same float to
  // come back, as the exact comparison below demands.
  out.state.ship[2][3].cargoValue = 1.234567f;
  SequentialFiles& files = out.screen.files();
  ASSERT_EQ(files.openOutput(out.file().string()), 0);
  EXPECT_EQ(writeStateRecords(files, out.state), 0);
  EXPECT_EQ(files.closeAll(), 0);
  const std::string written = readFile(out.file());
  EXPECT_EQ(written, persistentStateText(out.state));

  SaveGame in;
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // read. The extra line shows that reading ends after the last record and does not insist on the
  // end of the file.
  std::ofstream(in.file(), std::ios::binary) << written << "trailing text is never read\r\n";
  // Reading fills in only what the records hold. These three fields have no record and must come
  // through untouched, so the reader may not replace the whole state with a fresh one.
  in.state.currentPlayer = 2;  // not part of a save: kept
  in.state.optionsPending = true;
  in.state.liveCount[1] = 9;
  EXPECT_EQ(readSavedGame(in.screen.files(), in.file().string(), in.state), 0);
  EXPECT_FALSE(in.screen.files().isOpen());
  EXPECT_TRUE(in.codes.empty());
  EXPECT_EQ(persistentStateText(in.state), written);
  EXPECT_EQ(in.state.ship[2][3].cargoValue, 1.234567f);
  EXPECT_EQ(in.state.ship[1][30].name, "S.S. Gone");
  EXPECT_EQ(in.state.currentPlayer, 2);
  EXPECT_TRUE(in.state.optionsPending);
  EXPECT_EQ(in.state.liveCount[1], 9);
}

// What a slot file that is not a whole saved game gives: the code of its
// first failure, and never a report (the caller reports it once).
TEST(SaveRecordsFile, ASlotThatIsNotAWholeGameGivesItsFirstFailure) {
  GameState real;
  fillFixture(real);
  const std::string whole = persistentStateText(real);
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    int code;
  };
  // Each entry puts something at the slot's path, or nothing at all, and gives the code expected
  // from reading it. In the cut files the first has a whole first record and 3 of the second's 11
  // items, while the other ends in "20," with the final item gone.
  const Case cases[] = {
      {"missing", [](const fs::path&) {}, 53},
      {"empty", [](const fs::path& p) { std::ofstream(p, std::ios::binary); }, 62},
      {"cut inside the second record",
       [](const fs::path& p) { std::ofstream(p, std::ios::binary) << "-20,3,1000,15,7,8\r\n5,6,4"; }, 62},
      {"cut after the last record's first item",
       [&](const fs::path& p) { std::ofstream(p, std::ios::binary) << whole.substr(0, whole.rfind(',') + 1); }, 62},
      {"a directory", [](const fs::path& p) { fs::create_directory(p); }, 75},
#ifndef _WIN32  // pipes and devices in the file system
      {"a pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, 75},
      {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, 75},
#endif
      {"larger than any slot",
       [](const fs::path& p) {
         // Creates the empty file first, since resize_file works only on one that exists. The size
         // is beyond the 2147483647 that a signed 32-bit length can hold.
         std::ofstream(p, std::ios::binary);
         fs::resize_file(p, 3'000'000'000ull);  // sparse: takes no room
       },
       59},
      {"an item longer than any the game writes",
       [&](const fs::path& p) {
         std::string text = whole;
         // Goes inside the quotes, so the item is still properly closed and only its length, 5009
         // characters, is wrong.
         text.insert(text.find("S.S. Hood"), std::string(5000, 'x'));
         std::ofstream(p, std::ios::binary) << text;
       },
       59},
      {"an unquoted item without end",
       [](const fs::path& p) { std::ofstream(p, std::ios::binary) << std::string(60000, '7'); }, 59},
      {"a value no play can produce",
       [&](const fs::path& p) {
         // The text made from this copy is well formed with all its records, so only the check on
         // values can refuse it.
         GameState bad = real;
         bad.player[1].credits = -1000;
         std::ofstream(p, std::ios::binary) << persistentStateText(bad);
       },
       13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveGame t;
    c.make(t.file());
    GameState into;
    EXPECT_EQ(readSavedGame(t.screen.files(), t.file().string(), into), c.code);
    // The reader must close the file on failure as well, or the next open would meet one still in
    // use.
    EXPECT_FALSE(t.screen.files().isOpen());
    EXPECT_TRUE(t.codes.empty());
  }
}

// The records are read as they always were: blanks and line ends between
// items do not matter, and a record may run over lines.
TEST(SaveRecordsFile, RecordsReadAcrossLinesAndBlanks) {
  GameState real;
  fillFixture(real);
  std::string loose;
  for (const auto& record : persistentRecords(real)) {
    std::string line = formatRecord(record);
    // Turns "20,-33" into "20 ,\n-33". The replacement is three characters long, so the search
    // goes on at + 3, past the comma just handled. A comma straight after a closing quote stays as
    // it is.
    for (std::size_t at = line.find(','); at != std::string::npos; at = line.find(',', at + 3))
      if (line[at - 1] != '"') line.replace(at, 1, " ,\n");
    loose += line + "\r\n";
  }
  SaveGame t;
  std::ofstream(t.file(), std::ios::binary) << loose;
  GameState into;
  EXPECT_EQ(readSavedGame(t.screen.files(), t.file().string(), into), 0);
  EXPECT_EQ(persistentStateText(into), persistentStateText(real));
}

// A save stops at its first failing record and gives its code.
TEST(SaveRecordsFile, WritingStopsAtTheFirstFailure) {
  SaveGame t;
  EXPECT_EQ(writeStateRecords(t.screen.files(), t.state), 52);  // no file open
  EXPECT_TRUE(t.codes.empty());

  // On Linux this device accepts an open but fails every write for lack of space, which gives a
  // full disk without filling one. The check above has already run when the rest is skipped.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  SaveGame full;
  ASSERT_EQ(full.screen.files().openOutput("/dev/full"), 0);
  EXPECT_EQ(writeStateRecords(full.screen.files(), full.state), 61);
  full.screen.files().closeAll();
  EXPECT_TRUE(full.codes.empty());
}

// ---- the ranges a restored game is held to ------------------------------------

// A new galaxy, played a little: every field where play leaves it.
GameState realGame() {
  // The fixed seed gives the same galaxy on each call, and the state is returned by value because
  // the game it belongs to ends with this function.
  TestGame t;
  t.screen.randomize(5);
  startNewGame(t.game);
  return t.state;
}

TEST(SaveRecordsRanges, EveryValuePlayCanLeaveIsAccepted) {
  EXPECT_EQ(damagedField(realGame()), "");
  EXPECT_EQ(damagedField(GameState{}), "");  // a state never played: all 0 and empty
  // The ends of every range, and the values that look odd but are real.
  GameState s = realGame();
  s.player[1].credits = 0;
  s.player[2].credits = 123.75f;  // a fractional repair
  s.player[1].portArmor = 0;
  s.player[1].portX = 2.5f;  // a StarPort placed between cells by an older version
  s.warperX = -170;
  s.warperY = 70;
  Ship& a = s.ship[1][1];
  a.armor = -4.5f;  // a ship destroyed by its last hit
  a.active = 0;
  // The top of the range: 6001 is refused in the next test. The same pairing holds for minerals,
  // with 33000 accepted and 33001 refused.
  a.cargo = 6000;
  a.cargoValue = 0;
  a.retros = "-";
  a.pod = {"", "-", "L", "M", "C"};
  // 5 + 255 makes 260 characters, the longest name accepted; the next test refuses 261.
  a.name = "S.S. " + std::string(255, '~');
  a.typeName = "Ordanance Ship";
  Ship& b = s.ship[2][30];
  b.armor = 12.5f;  // a makeshift repair on top of a fractional one
  b.podCount = 4;
  // 16777216 is 2 to the 24th, the point up to which a float holds every whole number exactly. A
  // coordinate of 2e7 is refused below.
  b.x = -16777216;
  b.y = 16777216;
  b.name = " ";
  s.planet[3].minerals = 33000;
  s.planet[3].robots = 1;
  s.planet[4].mines = 250;
  EXPECT_EQ(damagedField(s), "");
}

TEST(SaveRecordsRanges, AValueNoPlayCanProduceNamesItsField) {
  // Every ordered comparison with NaN is false, so a check that only asks whether a value is below
  // the minimum or above the maximum would let it through.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    std::function<void(GameState&)> damage;
    const char* field;
  };
  // One field is damaged per case. Values such as 3.4e38 are still finite, so a test for infinity
  // alone would not catch them.
  const Case cases[] = {
      {[](GameState& s) { s.player[1].credits = -1000; }, "player 1 credits"},
      {[&](GameState& s) { s.player[2].credits = nan; }, "player 2 credits"},
      {[](GameState& s) { s.player[2].credits = 3.4e38f; }, "player 2 credits"},
      {[](GameState& s) { s.player[1].portArmor = 21; }, "player 1 StarPort armor"},
      {[&](GameState& s) { s.player[2].portY = inf; }, "player 2 StarPort y"},
      {[](GameState& s) { s.ship[1][4].podCount = 5; }, "player 1 ship 4 podCount"},
      {[](GameState& s) { s.ship[1][4].podCount = 1.5f; }, "player 1 ship 4 podCount"},
      {[](GameState& s) { s.ship[2][30].active = 2; }, "player 2 ship 30 active"},
      {[](GameState& s) { s.ship[2][1].control = -1; }, "player 2 ship 1 control"},
      {[](GameState& s) { s.ship[1][2].armor = 14; }, "player 1 ship 2 armor"},
      {[](GameState& s) { s.ship[1][2].armor = -6; }, "player 1 ship 2 armor"},
      {[](GameState& s) { s.ship[1][2].x = 2e7f; }, "player 1 ship 2 x"},
      {[](GameState& s) { s.ship[1][2].cargo = 6001; }, "player 1 ship 2 cargo"},
      {[](GameState& s) { s.ship[1][2].cargoValue = -3.4e38f; }, "player 1 ship 2 cargoValue"},
      {[](GameState& s) { s.ship[1][3].retros = "X"; }, "player 1 ship 3 retros"},
      {[](GameState& s) { s.ship[1][3].retros = "RR"; }, "player 1 ship 3 retros"},
      {[](GameState& s) { s.ship[1][3].pod[4] = "Q"; }, "player 1 ship 3 pod 4"},
      {[](GameState& s) { s.ship[1][3].name = std::string(261, 'n'); }, "player 1 ship 3 name"},
      {[](GameState& s) { s.ship[1][3].name = "S.S. \x01"; }, "player 1 ship 3 name"},
      {[](GameState& s) { s.ship[1][3].typeName = "a\"b"; }, "player 1 ship 3 typeName"},
      {[&](GameState& s) { s.warperY = nan; }, "warper y"},
      {[](GameState& s) { s.planet[10].robots = 2; }, "planet 10 robots"},
      {[](GameState& s) { s.planet[1].minerals = 33001; }, "planet 1 minerals"},
      {[](GameState& s) { s.planet[1].mines = -1; }, "planet 1 mines"},
      {[](GameState& s) { s.blackHole[5].x = -1e30f; }, "black hole 5 x"},
  };
  // The previous test shows that this state is accepted, so the name reported can come only from
  // the damage done to the copy.
  const GameState real = realGame();
  for (const Case& c : cases) {
    GameState s = real;
    c.damage(s);
    EXPECT_EQ(damagedField(s), c.field);
  }
}

TEST(SaveRecordsSlots, SlotFileNames) {
  // Slots 1 to 9 add one digit, which keeps the extension at three characters: slot 3 is
  // VASTARON.SV3.
  for (int slot = 1; slot <= 9; ++slot) EXPECT_EQ(saveSlotName(slot), "VASTARON.SV" + std::to_string(slot));
}

}  // namespace
}  // namespace vastaron
