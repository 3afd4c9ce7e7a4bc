// Start-up: the picture sheet and its failures, the title screen, waitKey,
// the starfield and the scattered stars.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "flow/startup.h"
#include "play/drawing.h"
#include "play/error_handler.h"
#include "play/key_readers.h"
#include "screen/random.h"
#include "temp_dir.h"
#include "test_game.h"

namespace vastaron {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::TestGame;

using Sheet = std::array<std::array<float, 14>, 42>;  // [row 1-41][column 1-13]

std::string sheetText(const Sheet& sheet) {
  std::ostringstream out;
  for (int r = 1; r <= 41; ++r) {
    for (int c = 1; c <= 13; ++c) out << (c > 1 ? "," : "") << sheet[r][c];
    out << "\r\n";
  }
  return out.str();
}

// A game whose picture file lives in its own directory; every reported error
// code is recorded and also goes to the game's own handler.
struct PictureGame : TestGame {
  TempDir dir{"startup"};
  std::vector<int> codes;
  PictureGame() {
    game.paths.gameDirectory = dir.path.string();
    screen.setDirectory(dir.path.string());
    screen.setErrorHandler([this](int code) {
      codes.push_back(code);
      onRunTimeError(game, code);
    });
  }
  void load(const std::string& fileText) {
    dir.write("VASTARON.DAT", fileText);
    loadPictures(game);
  }
};

// The characters of the visible page from (row, column) on, read cell by cell;
// a cell that is no glyph (a star over a blank, say) reads as '?'.
std::string textAt(const TestGame& t, int row, int column, std::size_t length) {
  std::string s;
  for (std::size_t i = 0; i < length; ++i) {
    const int code = readCell(t.screen.visiblePage(), row, column + static_cast<int>(i));
    s += code == 0 || code == ' ' ? ' ' : (code > 32 && code < 127 ? static_cast<char>(code) : '?');
  }
  return s;
}

bool allBlack(const Picture& p) {
  for (auto c : p.pixels)
    if (c != 0) return false;
  return true;
}

// ---- the picture sheet -------------------------------------------------

// Row 2 of the 4-pod icon holds one case per column: the value in the file,
// what player 2's icon shows, what player 1's mirrored icon shows.
TEST(StartupPictures, ColoursRoundClampAndRecolourForPlayerOne) {
  struct Case {
    float file;
    int player2;
    int player1;
  };
  const std::vector<Case> cases{
      {10, 10, 12},  {2, 2, 12},   {12, 12, 12},  {4, 4, 4}, {0, 0, 0},    {15, 15, 15}, {9.6f, 10, 12},
      {2.4f, 2, 12}, {16, 15, 15}, {255, 15, 15}, {7, 7, 7}, {14, 14, 14}, {1, 1, 1},
  };
  ASSERT_EQ(cases.size(), 13u);
  Sheet sheet{};
  for (int c = 1; c <= 13; ++c) sheet[2][c] = cases[static_cast<std::size_t>(c - 1)].file;
  PictureGame t;
  t.load(sheetText(sheet));
  EXPECT_TRUE(t.codes.empty());
  const Picture& p2 = t.game.pictures.shipIcon[2][4];
  const Picture& p1 = t.game.pictures.shipIcon[1][4];
  for (int c = 1; c <= 13; ++c) {
    const Case& k = cases[static_cast<std::size_t>(c - 1)];
    SCOPED_TRACE("sheet column " + std::to_string(c) + ", file value " + std::to_string(k.file));
    EXPECT_EQ(p2.at(c - 1, 1), k.player2);
    // Sheet (c, 2) lands at (14 - c, 2) of player 1's icon: (1, 2) shows at (13, 2).
    EXPECT_EQ(p1.at(13 - c, 1), k.player1);
  }
}

// Each block is marked with its own colour in its first row, column 5, so the
// test sees which sheet rows every picture was captured from.
TEST(StartupPictures, EachPictureComesFromItsBlockWithItsSize) {
  const std::array<int, 7> firstRow{1, 4, 7, 10, 13, 16, 29};
  const std::array<int, 7> marker{1, 3, 5, 6, 7, 8, 9};  // no 2 or 10: unchanged when mirrored
  Sheet sheet{};
  for (std::size_t b = 0; b < 7; ++b) sheet[firstRow[b]][5] = static_cast<float>(marker[b]);
  PictureGame t;
  t.load(sheetText(sheet));
  const Pictures& p = t.game.pictures;
  for (int k = 0; k <= 4; ++k)
    for (int player = 1; player <= 2; ++player) {
      SCOPED_TRACE("player " + std::to_string(player) + ", " + std::to_string(k) + " pods");
      const Picture& icon = p.shipIcon[player][k];
      ASSERT_EQ(icon.width, 13);
      ASSERT_EQ(icon.height, 3);
      const int x = player == 2 ? 4 : 8;  // sheet column 5, or its mirror
      EXPECT_EQ(icon.at(x, 0), marker[static_cast<std::size_t>(4 - k)]);
    }
  for (int player = 1; player <= 2; ++player) {
    ASSERT_EQ(p.portPicture[player].width, 13);
    ASSERT_EQ(p.portPicture[player].height, 13);
    EXPECT_EQ(p.portPicture[player].at(player == 2 ? 4 : 8, 0), marker[5]);
  }
  ASSERT_EQ(p.worldPicture.width, 13);
  ASSERT_EQ(p.worldPicture.height, 13);
  EXPECT_EQ(p.worldPicture.at(4, 0), marker[6]);
}

TEST(StartupPictures, PlanetIsNeitherMirroredNorRecoloured) {
  Sheet sheet{};
  sheet[29][1] = 10;
  sheet[35][7] = 2;
  sheet[41][13] = 12;
  PictureGame t;
  t.load(sheetText(sheet));
  const Picture& w = t.game.pictures.worldPicture;
  EXPECT_EQ(w.at(0, 0), 10);
  EXPECT_EQ(w.at(6, 6), 2);
  EXPECT_EQ(w.at(12, 12), 12);
  EXPECT_EQ(w.at(12, 0), 0);
  // Nothing is drawn to the right of the planet block.
  for (int y = 29; y <= 41; ++y)
    for (int x = 14; x <= 40; ++x) EXPECT_EQ(t.screen.point(x, y), 0) << x << "," << y;
}

TEST(StartupPictures, SheetAndMirrorStayOnTheShownPageAndTheOtherPageIsKept) {
  Sheet sheet{};
  sheet[1][1] = 10;
  sheet[20][13] = 4;
  sheet[30][3] = 14;
  PictureGame t;
  t.screen.setPages(1);
  t.screen.pset(5, 5, 9);
  t.screen.setPages(0);
  t.load(sheetText(sheet));
  EXPECT_EQ(t.screen.activePage(), 0);
  EXPECT_EQ(t.screen.visiblePageNumber(), 0);
  EXPECT_EQ(t.screen.point(1, 1), 10);
  EXPECT_EQ(t.screen.point(29, 1), 12);
  EXPECT_EQ(t.screen.point(13, 20), 4);
  EXPECT_EQ(t.screen.point(17, 20), 4);
  EXPECT_EQ(t.screen.point(3, 30), 14);
  EXPECT_EQ(t.screen.point(27, 30), 0);  // the planet has no mirror
  const Page& other = t.screen.page(1);
  for (std::size_t i = 0; i < other.size(); ++i)
    ASSERT_EQ(other[i], i == 5 * kScreenWidth + 5 ? 9 : 0) << "page 1 pixel " << i;
}

TEST(StartupPictures, HowTheRowsAreSplitAcrossLinesDoesNotMatter) {
  Sheet sheet{};
  sheet[1][13] = 3;
  sheet[2][1] = 5;
  sheet[41][13] = 14;
  std::string text;
  for (int r = 1; r <= 41; ++r)
    for (int c = 1; c <= 13; ++c)
      text += std::to_string(static_cast<int>(sheet[r][c])) + ((r * 13 + c) % 7 ? "," : "\n");
  PictureGame t;
  t.load(text);
  EXPECT_TRUE(t.codes.empty());
  EXPECT_EQ(t.game.pictures.shipIcon[2][4].at(12, 0), 3);
  EXPECT_EQ(t.game.pictures.shipIcon[2][4].at(0, 1), 5);
  EXPECT_EQ(t.game.pictures.worldPicture.at(12, 12), 14);
}

// ---- failures while loading --------------------------------------------

TEST(StartupPictureFailures, MissingFileIsReportedOnceAndLeavesBlackPictures) {
  PictureGame t;
  loadPictures(t.game);
  EXPECT_EQ(t.codes, std::vector<int>{53});
  EXPECT_EQ(t.host.tones.size(), 1u);  // one beep, not one per row
  // The report stays at the top of the screen beside the sheet ...
  EXPECT_EQ(textAt(t, 1, 5, 10), "R CODE 53 ");
  EXPECT_EQ(textAt(t, 2, 5, 10), " not found");
  // ... but none of the report's text gets into the pictures.
  const Pictures& p = t.game.pictures;
  for (int player = 1; player <= 2; ++player) {
    for (int k = 0; k <= 4; ++k) {
      EXPECT_EQ(p.shipIcon[player][k].width, 13);
      EXPECT_TRUE(allBlack(p.shipIcon[player][k])) << player << " " << k;
    }
    EXPECT_TRUE(allBlack(p.portPicture[player])) << player;
  }
  EXPECT_EQ(p.worldPicture.height, 13);
  EXPECT_TRUE(allBlack(p.worldPicture));
}

// The file ends in row 3 after four numbers: rows 1 and 2 are whole, row 3
// keeps row 2's values beyond its fourth column, and every later row repeats
// what the buffer holds. The end of the file is reported once.
TEST(StartupPictureFailures, ShortFileGivesPartialPictures) {
  std::string text;
  for (int i = 1; i <= 30; ++i) text += std::to_string(i % 16) + (i % 13 ? "," : "\r\n");
  PictureGame t;
  t.load(text);
  EXPECT_EQ(t.codes, std::vector<int>{62});
  const Picture& icon = t.game.pictures.shipIcon[2][4];
  EXPECT_EQ(icon.at(0, 0), 1);
  EXPECT_EQ(icon.at(12, 1), 26 % 16);
  const std::array<int, 13> row3{27 % 16, 28 % 16, 29 % 16, 30 % 16, 18, 19, 20, 21, 22, 23, 24, 25, 26};
  for (int c = 0; c < 13; ++c) {
    EXPECT_EQ(icon.at(c, 2), row3[static_cast<std::size_t>(c)] % 16) << c;
    EXPECT_EQ(t.game.pictures.worldPicture.at(c, 12), row3[static_cast<std::size_t>(c)] % 16) << c;
  }
}

// Whatever is wrong with the file, and however often, it is one report.
TEST(StartupPictureFailures, EveryKindOfBadFileIsOneReport) {
  std::string huge;
  for (int i = 0; i < 533; ++i) huge += "1E30,";
  struct Case {
    const char* name;
    std::function<void(const TempDir&)> make;
    int code;
  };
  const Case cases[] = {
      {"empty", [](const TempDir& d) { d.write("VASTARON.DAT", ""); }, 62},
      {"every value too large for a colour", [&](const TempDir& d) { d.write("VASTARON.DAT", huge); }, 6},
#ifndef _WIN32  // pipes in the file system
      {"a pipe", [](const TempDir& d) { ASSERT_EQ(mkfifo(d.file("VASTARON.DAT").c_str(), 0644), 0); }, 75},
#endif
      {"a directory", [](const TempDir& d) { fs::create_directory(d.path / "VASTARON.DAT"); }, 75},
      {"one endless item", [](const TempDir& d) { d.write("VASTARON.DAT", std::string(5000, '1')); }, 59},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PictureGame t;
    c.make(t.dir);
    loadPictures(t.game);
    EXPECT_EQ(t.codes, std::vector<int>{c.code});
    EXPECT_EQ(t.host.tones.size(), 1u);
    EXPECT_FALSE(t.screen.files().isOpen());
    EXPECT_TRUE(allBlack(t.game.pictures.portPicture[1]));
  }
}

// ---- where the picture file is looked for --------------------------------

TEST(StartupPictureFile, GameDirectoryFirstThenDataDirectory) {
  TempDir gameDir{"startup"}, dataDir{"startup"};
  TestGame t;
  t.game.paths.gameDirectory = gameDir.path.string();
  t.game.paths.dataDirectory = dataDir.path.string();
  const auto inGame = fs::path(pictureFilePath(t.game));
  EXPECT_TRUE(inGame.is_absolute());
  EXPECT_EQ(inGame, gameDir.path / "VASTARON.DAT") << "neither holds the file";

  dataDir.write("VASTARON.DAT", "1");
  EXPECT_EQ(fs::path(pictureFilePath(t.game)), dataDir.path / "VASTARON.DAT");

  gameDir.write("VASTARON.DAT", "2");
  EXPECT_EQ(fs::path(pictureFilePath(t.game)), gameDir.path / "VASTARON.DAT");

  fs::remove(gameDir.path / "VASTARON.DAT");
  t.game.paths.dataDirectory.clear();
  EXPECT_EQ(fs::path(pictureFilePath(t.game)), gameDir.path / "VASTARON.DAT");
}

TEST(StartupPictureFile, MissingInBothPlacesIsFileNotFound) {
  TempDir gameDir{"startup"};
  PictureGame t;
  t.game.paths.gameDirectory = gameDir.path.string();
  t.game.paths.dataDirectory = (gameDir.path / "no-such-directory").string();
  loadPictures(t.game);
  ASSERT_FALSE(t.codes.empty());
  EXPECT_EQ(t.codes.front(), 53);
}

// ---- the game's own picture file -------------------------------------------

// Pixels of colour 2 or 10 in a picture, grouped into blocks that touch.
int playerColourBlocks(const Picture& p) {
  std::vector<int> seen(p.pixels.size(), 0);
  int blocks = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      auto isPod = [&](int px, int py) {
        const int c = p.at(px, py);
        return c == 2 || c == 10;
      };
      if (!isPod(x, y) || seen[static_cast<std::size_t>(y * p.width + x)]) continue;
      ++blocks;
      std::vector<std::pair<int, int>> todo{{x, y}};
      while (!todo.empty()) {
        auto [cx, cy] = todo.back();
        todo.pop_back();
        if (cx < 0 || cy < 0 || cx >= p.width || cy >= p.height) continue;
        auto& mark = seen[static_cast<std::size_t>(cy * p.width + cx)];
        if (mark || !isPod(cx, cy)) continue;
        mark = 1;
        todo.insert(todo.end(), {{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}});
      }
    }
  return blocks;
}

TEST(StartupPictureFile, ShippedSheetLoadsCleanlyWithOnePodBlockPerPod) {
  const fs::path shipped = fs::path(VASTARON_SOURCE_DIR) / "data" / "VASTARON.DAT";
  std::ifstream in(shipped);
  ASSERT_TRUE(in) << shipped;
  std::stringstream text;
  text << in.rdbuf();
  int count = 0;
  std::string item;
  std::stringstream items(text.str());
  while (std::getline(items, item, ',')) {
    std::stringstream lines(item);
    std::string number;
    while (lines >> number) {
      const float v = std::stof(number);
      EXPECT_TRUE(v >= 0 && v <= 15 && v == static_cast<int>(v)) << number;
      ++count;
    }
  }
  EXPECT_EQ(count, 533);

  PictureGame t;
  t.load(text.str());
  EXPECT_TRUE(t.codes.empty());
  const Pictures& p = t.game.pictures;
  for (int k = 0; k <= 4; ++k) EXPECT_EQ(playerColourBlocks(p.shipIcon[2][k]), k) << k << " pods";
  EXPECT_GT(playerColourBlocks(p.portPicture[2]), 0);
  // Player 1 wears light red where player 2 wears green.
  for (int k = 0; k <= 4; ++k) EXPECT_EQ(playerColourBlocks(p.shipIcon[1][k]), 0);
  EXPECT_FALSE(allBlack(p.worldPicture));
}

// ---- start-up and the title screen ---------------------------------------

// A game started in an empty scratch directory with seed `seed`; with
// `shippedPictures` its picture file is the one shipped with the game,
// otherwise there is none to be found.
struct TitleGame : TestGame {
  TempDir dir{"startup"};
  explicit TitleGame(std::uint64_t seed, bool shippedPictures = true) {
    game.paths.gameDirectory = dir.path.string();
    if (shippedPictures) game.paths.dataDirectory = (fs::path(VASTARON_SOURCE_DIR) / "data").string();
    game.seed = seed;
  }
};

TEST(StartupTitle, RunsUpToTheTitleAndWaitsForAKey) {
  TitleGame t(7);
  t.state.ship[1][3].name = "S.S. Stale";
  t.state.player[2].credits = 99;
  t.state.currentPlayer = 2;
  EXPECT_FALSE(t.run([&] { startUp(t.game); }));  // no key: it waits on the title
  EXPECT_EQ(textAt(t, 5, 29, 16), " Vastaron v1.00 ");
  EXPECT_EQ(textAt(t, 7, 31, 12), " Two Fleets ");
  EXPECT_EQ(textAt(t, 23, 26, 30), " Press any key to continue... ");
  EXPECT_EQ(t.state.ship[1][3].name, "");
  EXPECT_EQ(t.state.player[2].credits, 0);
  EXPECT_EQ(t.state.currentPlayer, 0);
  EXPECT_EQ(t.state.maxShips, 30);
  EXPECT_EQ(t.state.placePlanet, 0) << "set only after the title's key";
  EXPECT_EQ(t.screen.foreground(), 15);
  EXPECT_TRUE(t.host.tones.empty()) << "the picture file loaded without errors";
  EXPECT_FALSE(t.game.pictures.shipIcon[2][4].pixels.empty());
}

TEST(StartupTitle, AKeyClearsTheTitleAndFunctionKeysStayDisarmed) {
  TitleGame t(3);
  // As after a restart from play: both keys were armed.
  t.screen.keyOn(1);
  t.screen.keyOn(10);
  t.keys("x");
  EXPECT_TRUE(t.run([&] { startUp(t.game); }));
  EXPECT_FALSE(t.screen.keyArmed(1));
  EXPECT_FALSE(t.screen.keyArmed(10));
  EXPECT_EQ(t.state.placePlanet, 1);
  for (auto c : t.screen.visiblePage()) ASSERT_EQ(c, 0);
}

TEST(StartupTitle, FunctionKeysOnTheTitleOpenNothing) {
  TitleGame t(3);
  t.keys("{F1}");
  EXPECT_TRUE(t.run([&] { startUp(t.game); }));  // the key is taken as the title's key
  EXPECT_EQ(t.screen.activePage(), 0);
  EXPECT_EQ(t.screen.visiblePageNumber(), 0);
  for (auto c : t.screen.visiblePage()) ASSERT_EQ(c, 0);
  EXPECT_FALSE(t.state.optionsPending);
}

TEST(StartupTitle, SameSeedSameTitleAndTheHandlerIsInstalled) {
  auto titleOf = [](std::uint64_t seed) {
    TitleGame t(seed);
    t.run([&] { startUp(t.game); });
    t.screen.raiseError(53);
    EXPECT_EQ(textAt(t, 1, 1, 14), "ERROR CODE 53 ");
    return t.screen.visiblePage();
  };
  EXPECT_EQ(titleOf(7), titleOf(7));
  EXPECT_NE(titleOf(7), titleOf(8));
}

TEST(StartupTitle, MissingPictureFileStillReachesTheTitle) {
  TitleGame t(7, false);
  t.run([&] { startUp(t.game); });
  EXPECT_EQ(textAt(t, 5, 30, 14), "Vastaron v1.00");
  EXPECT_EQ(t.host.tones.size(), 1u);
  EXPECT_TRUE(allBlack(t.game.pictures.worldPicture));
}

// The loading message and the sheet are on the shown page while the file is
// read. Nothing polls the keyboard during the load, so the screen is looked at
// when the error handler beeps for the one report of a missing file.
TEST(StartupTitle, LoadingMessageStandsWhileThePicturesLoad) {
  struct SnapshotHost : testing::ScriptedHost {
    std::vector<std::vector<std::string>> shown;
    Screen* screen = nullptr;
    void tone(float frequency, float ticks) override {
      ScriptedHost::tone(frequency, ticks);
      shown.push_back(readTextGrid(screen->visiblePage()));
    }
  };
  TitleGame t(7, false);
  SnapshotHost host;
  host.screen = &t.screen;
  t.screen.setHost(&host);
  t.run([&] { startUp(t.game); });
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.shown.front()[11].substr(25, 30), "Loading images.. Please wait..");
}

// After the title's key a new galaxy is made and play begins: the run then
// waits on the galaxy overview.
TEST(StartupTitle, ProgramGoesOnToANewGameAndPlay) {
  TitleGame t(7);
  t.keys("x");
  EXPECT_FALSE(t.run([&] { runProgram(t.game); }));
  EXPECT_EQ(t.state.player[1].credits, 36000);
  EXPECT_EQ(t.state.ship[2][4].active, 1);
  EXPECT_EQ(t.state.placePlanet, 1);
  EXPECT_EQ(t.state.maxShips, 30);
}

// ---- waitKey --------------------------------------------------------------

TEST(StartupWaitKey, DiscardsFifteenTypedAheadKeysThenTakesTheNext) {
  TestGame t;
  for (int i = 0; i < 20; ++i) t.screen.pushKey(std::string(1, static_cast<char>('a' + i)));
  waitKey(t.game);
  EXPECT_EQ(t.screen.keysWaiting(), 4u);
  EXPECT_EQ(t.screen.inkey(), "q");
}

TEST(StartupWaitKey, WaitsForAKeyWhenNoneIsWaiting) {
  TestGame idle;
  EXPECT_FALSE(idle.run([&] { waitKey(idle.game); }));
  TestGame t;
  t.keys("{Left}");
  EXPECT_TRUE(t.run([&] { waitKey(t.game); }));
  EXPECT_EQ(t.screen.keysWaiting(), 0u);
  EXPECT_TRUE(t.host.keys.empty());
}

// ---- starfield and scattered stars -----------------------------------------

TEST(StartupStarfield, ColourIsDrawnBeforeThePositionXBeforeY) {
  TestGame t;
  t.screen.randomize(11);
  drawStarfield(t.game);
  Random replay(11);
  Page expected{};
  for (int i = 0; i < 300; ++i) {
    const int n = static_cast<int>(replay.next() * 3) + 1;
    const int x = static_cast<int>(replay.next() * 640);
    const int y = static_cast<int>(replay.next() * 350);
    expected[static_cast<std::size_t>(y * kScreenWidth + x)] = static_cast<std::uint8_t>(n == 1 ? 7 : n == 2 ? 8 : 15);
  }
  EXPECT_EQ(t.screen.page(0), expected);
  EXPECT_EQ(t.screen.random().draws(), replay.draws());
}

TEST(StartupStarfield, WorldPicturesScatteredWithXDrawnBeforeY) {
  TestGame t;
  Picture solid;
  solid.width = solid.height = 13;
  solid.pixels.assign(169, 14);
  t.game.pictures.worldPicture = solid;
  t.screen.randomize(5);
  scatterWorldPictures(t.game);
  Random replay(5);
  Page expected{};
  for (int i = 0; i < 70; ++i) {
    const int x = static_cast<int>(replay.next() * 625);
    const int y = static_cast<int>(replay.next() * 335);
    for (int dy = 0; dy < 13; ++dy)
      for (int dx = 0; dx < 13; ++dx) expected[static_cast<std::size_t>((y + dy) * kScreenWidth + x + dx)] = 14;
  }
  EXPECT_EQ(t.screen.page(0), expected);
}

}  // namespace
}  // namespace vastaron
