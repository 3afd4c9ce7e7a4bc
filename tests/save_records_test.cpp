// The persistent state as the 317 records of a save file: the order and form
// of the records, writing them, reading them back, and the failure rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/new_game.h"
#include "persist/error_handler.h"
#include "persist/save_records.h"
#include "screen/number_form.h"
#include "temp_dir.h"
#include "test_game.h"

namespace vastaron {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::TestGame;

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

struct SaveGame : TestGame {
  TempDir dir{"records"};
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
  ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
  const auto lines = linesOf(text);
  ASSERT_EQ(lines.size(), 317u);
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
  fillFixture(out.state);
  out.state.ship[2][3].cargoValue = 1.234567f;
  ASSERT_TRUE(out.screen.openOutput(out.file().string()));
  writeStateRecords(out.game);
  out.screen.closeAll();
  EXPECT_TRUE(out.codes.empty());
  const std::string written = readFile(out.file());
  EXPECT_EQ(written, persistentStateText(out.state));

  SaveGame in;
  std::ofstream(in.file(), std::ios::binary) << written;
  in.state.currentPlayer = 2;  // not part of a save: kept
  in.state.optionsPending = 1;
  in.state.liveCount[1] = 9;
  ASSERT_TRUE(in.screen.openInput(in.file().string()));
  readStateRecords(in.game);
  in.screen.closeAll();
  EXPECT_TRUE(in.codes.empty());
  EXPECT_EQ(persistentStateText(in.state), written);
  EXPECT_EQ(in.state.ship[2][3].cargoValue, 1.234567f);
  EXPECT_EQ(in.state.ship[1][30].name, "S.S. Gone");
  EXPECT_EQ(in.state.currentPlayer, 2);
  EXPECT_EQ(in.state.optionsPending, 1);
  EXPECT_EQ(in.state.liveCount[1], 9);
}

TEST(SaveRecordsFile, MissingFileChangesNothingAndEveryRecordReportsBadFileNumber) {
  SaveGame t;
  t.screen.randomize(3);
  startNewGame(t.game);
  const std::string before = persistentStateText(t.state);
  t.screen.openInput(t.file("VASTARON.SV4").string());
  readStateRecords(t.game);
  std::vector<int> expected{53};
  expected.insert(expected.end(), 317, 52);
  EXPECT_EQ(t.codes, expected);
  EXPECT_EQ(persistentStateText(t.state), before);
  EXPECT_EQ(t.text(1), "ERROR CODE 52");
}

// The file ends inside the second record after three items: the first record
// and those three fields take the file's values, the ship's armor and every
// later field keep their old ones.
TEST(SaveRecordsFile, FileEndingEarlyKeepsWhatWasReadAndOldValuesForTheRest) {
  SaveGame t;
  std::ofstream(t.file(), std::ios::binary) << "-20,3,1000,15,7,8\r\n5,6,4";
  t.state.ship[1][1].armor = 99;
  t.state.ship[1][1].name = "S.S. Old";
  t.state.planet[4].minerals = 77;
  t.screen.openInput(t.file().string());
  readStateRecords(t.game);
  std::vector<int> expected{62};
  expected.insert(expected.end(), 315, 52);
  EXPECT_EQ(t.codes, expected);
  const GameState& s = t.state;
  EXPECT_EQ(s.player[1].portX, -20);
  EXPECT_EQ(s.player[1].portArmor, 15);
  EXPECT_EQ(s.warperX, 7);
  EXPECT_EQ(s.warperY, 8);
  EXPECT_EQ(s.ship[1][1].x, 5);
  EXPECT_EQ(s.ship[1][1].y, 6);
  EXPECT_EQ(s.ship[1][1].podCount, 4);
  EXPECT_EQ(s.ship[1][1].armor, 99);
  EXPECT_EQ(s.ship[1][1].name, "S.S. Old");
  EXPECT_EQ(s.planet[4].minerals, 77);
}

// Once a write fails the handler has closed the file; every later record of
// the save then fails with 52 and is reported in turn.
TEST(SaveRecordsFile, WritingReportsEveryRecordAfterAFailure) {
  SaveGame t;
  writeStateRecords(t.game);  // no file open
  EXPECT_EQ(t.codes, std::vector<int>(kSaveRecords, 52));

  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  SaveGame full;
  // Long enough that the writes cannot all wait in the file's buffer.
  for (int p = 1; p <= kPlayers; ++p)
    for (int slot = 1; slot <= kMaxShips; ++slot) full.state.ship[p][slot].typeName = std::string(300, 'x');
  ASSERT_TRUE(full.screen.openOutput("/dev/full"));
  writeStateRecords(full.game);
  ASSERT_FALSE(full.codes.empty());
  EXPECT_EQ(full.codes.front(), 61);
  EXPECT_GT(full.codes.size(), 1u);  // the failing record, then every one after it
  EXPECT_TRUE(std::all_of(full.codes.begin() + 1, full.codes.end(), [](int c) { return c == 52; }));
  EXPECT_FALSE(full.screen.files().isOpen());
  EXPECT_EQ(full.text(2).substr(0, 23), "Bad file name or number");
}

TEST(SaveRecordsSlots, SlotFileNames) {
  for (int slot = 1; slot <= 9; ++slot) EXPECT_EQ(saveSlotName(slot), "VASTARON.SV" + std::to_string(slot));
}

}  // namespace
}  // namespace vastaron
