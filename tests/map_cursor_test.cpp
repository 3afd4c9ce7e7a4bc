#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/map_cursor.h"
#include "play/panel.h"
#include "screen/number_form.h"
#include "test_game.h"

namespace vastaron {
namespace {

using testing::TestGame;

// A play screen as the map view leaves it: player p's ship turn, the panel
// frame drawn in the player's colour, nothing else on the map.
struct CursorGame : TestGame {
  explicit CursorGame(int p = 1) {
    state.currentPlayer = p;
    state.currentShip = 1;
    state.ship[p][1].active = 1;
    screen.line(350, 0, 639, 349, playerColour(p), LineShape::Box);
  }
  int pixel(int x, int y) const { return screen.point(static_cast<float>(x), static_cast<float>(y)); }
  // Runs a whole selection over the queued keys; "" when the keys ran out first.
  std::string select(const std::string& script, float limit = 3, int nearColour = 15) {
    keys(script);
    std::string key;
    run([&] { key = selectMapCell(game, limit, nearColour); });
    return key;
  }
};

// Offsets compared and printed as (dx, dy) pairs.
using Offset = std::pair<int, int>;
Offset at(MapOffset c) { return {c.dx, c.dy}; }

// Colours of the four corners and the four edge midpoints of an offset's box.
std::vector<int> boxPixels(const CursorGame& t, MapOffset c) {
  const int x1 = 168 + 14 * c.dx, y1 = 168 + 14 * c.dy, x2 = x1 + 14, y2 = y1 + 14;
  return {t.pixel(x1, y1),     t.pixel(x2, y1),     t.pixel(x1, y2),     t.pixel(x2, y2),
          t.pixel(x1 + 7, y1), t.pixel(x1 + 7, y2), t.pixel(x1, y1 + 7), t.pixel(x2, y1 + 7)};
}

TEST(MapCursorKeys, KeypadTableMovesTheOffset) {
  struct Case {
    int scanCode;
    MapOffset expected;
  } cases[] = {
      {scan::End, {-1, 1}},   {scan::Down, {0, 1}},   {scan::PageDown, {1, 1}}, {scan::Left, {-1, 0}},
      {scan::Right, {1, 0}},  {scan::Home, {-1, -1}}, {scan::Up, {0, -1}},      {scan::PageUp, {1, -1}},
      {scan::Insert, {0, 0}}, {scan::Delete, {0, 0}}, {scan::F12, {0, 0}},
  };
  for (const Case& c : cases) {
    CursorGame t;
    t.screen.pushKey(extendedKey(c.scanCode));
    EXPECT_EQ(readCursorKey(t.game), extendedKey(c.scanCode)) << c.scanCode;
    EXPECT_EQ(at(t.state.mapCursor), at(c.expected)) << c.scanCode;
  }
}

TEST(MapCursorKeys, OrdinaryKeysComeBackUpperCasedAndLeaveTheOffset) {
  const std::vector<std::pair<std::string, std::string>> cases = {{"q", "Q"}, {"Q", "Q"}, {" ", " "},
                                                                  {"a", "A"}, {"7", "7"}, {"\r", "\r"}};
  for (const auto& [pressed, returned] : cases) {
    CursorGame t;
    t.state.mapCursor = {3, -2};
    t.screen.pushKey(pressed);
    EXPECT_EQ(readCursorKey(t.game), returned);
    EXPECT_EQ(at(t.state.mapCursor), (Offset{3, -2}));
  }
  CursorGame t;
  EXPECT_EQ(readCursorKey(t.game), "");  // nothing waiting: no wait either
}

TEST(MapCursorKeys, ReadingAKeySetsNoBounds) {
  CursorGame t;
  t.state.mapCursor = {12, 12};
  t.screen.pushKey(extendedKey(scan::PageDown));
  readCursorKey(t.game);
  EXPECT_EQ(at(t.state.mapCursor), (Offset{13, 13}));
}

TEST(MapCursorSelect, SpaceAcceptsAndQCancelsInEitherCase) {
  {
    CursorGame t;
    EXPECT_EQ(t.select("{Right*2}{Down} "), " ");
    EXPECT_EQ(at(t.state.mapCursor), (Offset{2, 1}));
  }
  {
    CursorGame t;
    EXPECT_EQ(t.select("{PgUp}q"), "Q");
    EXPECT_EQ(at(t.state.mapCursor), (Offset{1, -1}));
  }
  {
    CursorGame t;
    EXPECT_EQ(t.select("{Left}Q"), "Q");
    EXPECT_EQ(at(t.state.mapCursor), (Offset{-1, 0}));
  }
}

TEST(MapCursorSelect, OtherKeysOnlyKeepTheLoopRunning) {
  CursorGame t;
  EXPECT_EQ(t.select("7xA{Enter}{Esc}{Tab}{Bksp}{Ins}{Del}{F2}{F12}{Right} "), " ");
  EXPECT_TRUE(t.host.keys.empty());
  EXPECT_EQ(at(t.state.mapCursor), (Offset{1, 0}));
}

TEST(MapCursorSelect, OffsetStaysInsideTheWindow) {
  struct Case {
    MapOffset start;
    std::string keys;
    MapOffset expected;
  } cases[] = {
      {{0, 0}, "{Right*15} ", {12, 0}},    {{12, 0}, "{PgUp} ", {12, -1}},
      {{-12, -12}, "{Home} ", {-12, -12}}, {{-12, 12}, "{End}{Down}{PgDn} ", {-11, 12}},
      {{0, -12}, "{Up}{PgUp} ", {1, -12}}, {{12, 12}, "{PgDn*3}{End} ", {11, 12}},
  };
  for (const Case& c : cases) {
    CursorGame t;
    t.state.mapCursor = c.start;
    EXPECT_EQ(t.select(c.keys), " ") << c.keys;
    EXPECT_EQ(at(t.state.mapCursor), at(c.expected)) << c.keys;
  }
}

TEST(MapCursorSelect, FrameUnderTheBoxAtTheRightEdgeIsRepaired) {
  for (int p = 1; p <= 2; ++p) {
    const int frame = playerColour(p);
    {
      // The keys run out while the loop waits with the box on the screen: its
      // right edge lies on the frame line, the rest of the frame is whole.
      CursorGame t(p);
      EXPECT_EQ(t.select("{Right*14}"), "");
      EXPECT_EQ(t.state.mapCursor.dx, 12);
      for (int y = 0; y < kScreenHeight; ++y)
        ASSERT_EQ(t.pixel(350, y), y >= 168 && y <= 182 ? 13 : frame) << p << " y=" << y;
      EXPECT_EQ(t.pixel(343, 168), 13);
    }
    {
      // Stepping down along the edge: the piece the old box covered is
      // mended in the player colour, apart from the edge the boxes share.
      CursorGame t(p);
      EXPECT_EQ(t.select("{Right*12}{Down}"), "");
      for (int y = 0; y < kScreenHeight; ++y)
        ASSERT_EQ(t.pixel(350, y), y >= 182 && y <= 196 ? 13 : frame) << p << " y=" << y;
    }
    {
      // Stepping back off the edge leaves the frame whole.
      CursorGame t(p);
      EXPECT_EQ(t.select("{Right*12}{Left}{Down}"), "");
      for (int y = 0; y < kScreenHeight; ++y) ASSERT_EQ(t.pixel(350, y), frame) << p << " y=" << y;
    }
  }
}

TEST(MapCursorSelect, TheBoxStandsOnTheScreenWhileTheSelectionWaits) {
  struct Case {
    const char* keys;
    MapOffset shown;
    int colour;
  } cases[] = {
      {"", {0, 0}, 15},  // the first wait already shows the box over the ship's mark
      {"{Right*2}{Down}", {2, 1}, 15},
      {"{Home*3}", {-3, -3}, 13},
      {"{Right*3} {Left}", {2, 0}, 15},  // after a refused cell the box is back at once
  };
  for (const Case& c : cases) {
    CursorGame t;
    t.screen.line(168, 168, 182, 182, 14, LineShape::Box);  // the turn's mark on the ship
    // The script runs out at a poll of the waiting loop: the page as the
    // player sees it then.
    t.keys(c.keys);
    // Like a refused cell, an accepted one is selected again from where it was.
    t.run([&] {
      for (;;) selectMapCell(t.game, 3, 15);
    });
    EXPECT_EQ(boxPixels(t, c.shown), std::vector<int>(8, c.colour)) << c.keys;
    if (c.shown.dx != 0 || c.shown.dy != 0) {
      EXPECT_EQ(t.pixel(168, 175), 0) << c.keys;  // the ship's mark is gone
    }
  }
}

TEST(MapCursorSelect, AcceptingAtTheRightEdgeLeavesAYellowFramePiece) {
  for (int p = 1; p <= 2; ++p) {
    CursorGame t(p);
    EXPECT_EQ(t.select("{Right*12}{Up} "), " ");
    for (int y = 154; y <= 168; ++y) EXPECT_EQ(t.pixel(350, y), 14) << y;
    EXPECT_EQ(t.pixel(350, 153), playerColour(p));
    EXPECT_EQ(t.pixel(350, 169), playerColour(p));
    EXPECT_EQ(t.pixel(343, 154), 0);  // the box itself is gone
    EXPECT_EQ(t.pixel(336, 161), 0);
  }
}

TEST(MapCursorSelect, AcceptingElsewhereLeavesNoBoxAndAnIntactFrame) {
  CursorGame t;
  t.screen.line(168, 168, 182, 182, 14, LineShape::Box);  // the turn's mark on the ship
  EXPECT_EQ(t.select("{Right*11} "), " ");
  for (int y = 0; y < kScreenHeight; ++y) ASSERT_EQ(t.pixel(350, y), 12) << y;
  EXPECT_EQ(boxPixels(t, {0, 0}), std::vector<int>(8, 0));
  EXPECT_EQ(boxPixels(t, {11, 0}), std::vector<int>(8, 0));
}

TEST(MapCursorSelect, BoxColourFollowsTheLimit) {
  struct Case {
    float limit;
    int nearColour;
    MapOffset offset;
    int expected;
  } cases[] = {
      {3, 15, {0, 0}, 15},   {3, 15, {3, 0}, 15}, {3, 15, {0, -3}, 15},    {3, 15, {2, 2}, 15},
      {3, 15, {2, 3}, 13},   {3, 15, {3, 1}, 13}, {3, 15, {-12, -12}, 13}, {5, 11, {3, 4}, 11},
      {5, 11, {-4, -3}, 11}, {5, 11, {4, 4}, 13}, {10, 11, {6, -8}, 11},
  };
  for (const Case& c : cases) {
    CursorGame t;
    t.state.mapCursor = c.offset;
    EXPECT_EQ(selectionPass(t.game, c.limit, c.nearColour), "");
    EXPECT_EQ(boxPixels(t, c.offset), std::vector<int>(8, c.expected))
        << c.offset.dx << "," << c.offset.dy << " limit " << c.limit;
  }
}

TEST(MapCursorSelect, APassErasesTheOldBoxAndDrawsTheMovedOne) {
  CursorGame t;
  t.state.mapCursor = {1, 1};
  t.screen.line(182, 182, 196, 196, 15, LineShape::Box);  // the box the last pass drew
  t.screen.pushKey(extendedKey(scan::Right));
  EXPECT_EQ(selectionPass(t.game, 3, 15), extendedKey(scan::Right));
  EXPECT_EQ(at(t.state.mapCursor), (Offset{2, 1}));
  EXPECT_EQ(t.pixel(182, 189), 0);  // left edge of (1, 1), not shared with (2, 1)
  EXPECT_EQ(t.pixel(189, 182), 0);
  EXPECT_EQ(boxPixels(t, {2, 1}), std::vector<int>(8, 15));
}

TEST(MapCursorSelect, DistanceReadoutIsCutToTwoDecimals) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {" ", "Distance: 0"},
      {"{PgDn} ", "Distance: 1.41"},
      {"{Down}{PgDn} ", "Distance: 2.23"},
      {"{Right*3} ", "Distance: 3"},
      {"{Right*12}{Up} ", "Distance: 12.04"},
      {"{PgDn*12} ", "Distance: 16.97"},
      {"{PgDn*12}{Home*12} ", "Distance: 0"},  // a longer readout fully replaced
      // Three trailing blanks cover a readout at most three characters longer:
      // from 10.04 to 9 the old last digit stays.
      {"{Right*9}{PgDn}{Home} ", "Distance: 9   4"},
  };
  for (const auto& [script, shown] : cases) {
    CursorGame t;
    EXPECT_EQ(t.select(script), " ");
    EXPECT_EQ(t.panel(23), shown) << script;
  }
}

TEST(MapCursorSelect, EveryReadoutInTheWindowShowsAtMostTwoDecimals) {
  for (int dx = -12; dx <= 12; ++dx)
    for (int dy = -12; dy <= 12; ++dy) {
      const float d = cursorDistance({dx, dy});
      const float cut = cutToHundredths(d);
      const std::string shown = formatNumber(cut);
      const auto point = shown.find('.');
      if (point != std::string::npos) {
        EXPECT_LE(shown.size() - point - 1, 2u) << shown;
      }
      EXPECT_LE(cut, d);
      EXPECT_GT(cut, d - 0.01f);
    }
  EXPECT_EQ(formatNumber(cutToHundredths(cursorDistance({1, 1}))), " 1.41");
  EXPECT_EQ(formatNumber(cutToHundredths(cursorDistance({1, 2}))), " 2.23");
}

TEST(MapCursorHelp, HelpReplacesTheActionMenu) {
  CursorGame t;
  const std::vector<std::string> menu = {"0-SKIP",           "1-FIRE RETROS (If you have them)", "2-MOVE", "3-ATTACK",
                                         "4-JETTISON CARGO", "5-DOCK AT GALACTIC SPACE PORT"};
  t.screen.locate(17, 1);
  for (const std::string& line : menu) printPanelLine(t.game, line);
  t.screen.line(639, 0, 639, 349, 12);
  printSelectionHelp(t.game);
  EXPECT_EQ(t.panel(17), "SPACE BAR=SELECT");
  EXPECT_EQ(t.panel(18), "Q=CANCEL");
  for (int r = 19; r <= 22; ++r) EXPECT_EQ(t.panel(r), "") << r;
  EXPECT_EQ(t.screen.cursorRow(), 19);
  // The blanks stop short of the frame's right edge in the last column.
  for (int y = 17 * 14 - 14; y < 22 * 14; ++y) ASSERT_EQ(t.pixel(639, y), 12) << y;
}

}  // namespace
}  // namespace vastaron
