// The game's pictures pixel for pixel: each scene of play reached by keys from
// a seeded start, and each drawn picture on its own, is held to the digest of
// both pages as the game drew them when this table was made. A change that
// moves one pixel of the title art, the map window, the panel and its frame,
// the map cursor, the boxes or the ship pictures fails here; one made on
// purpose prints the new digest to put in the table.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "flow/startup.h"
#include "flow/turn_loop.h"
#include "play/drawing.h"
#include "rules/ship_rules.h"
#include "temp_dir.h"
#include "test_game.h"

namespace vastaron {
namespace {

using testing::TempDir;
using testing::TestGame;

// FNV-1a over both pages and which of them is shown.
std::uint64_t pagesDigest(const Screen& s) {
  std::uint64_t h = 14695981039346656037ull;
  auto add = [&](std::uint8_t byte) { h = (h ^ byte) * 1099511628211ull; };
  for (int page = 0; page < 2; ++page)
    for (std::uint8_t pixel : s.page(page)) add(pixel);
  add(static_cast<std::uint8_t>(s.visiblePageNumber()));
  return h;
}

std::string hex(std::uint64_t h) {
  static const char* digits = "0123456789abcdef";
  std::string out(16, '0');
  for (int i = 15; i >= 0; --i, h >>= 4) out[static_cast<std::size_t>(i)] = digits[h & 15];
  return out;
}

// A game from seed 1043 (the guide's scenes) with the installed picture file,
// played from the start until its keys run out and it waits at the scene.
struct SceneGame : TestGame {
  TempDir dir{"golden"};
  SceneGame() {
    game.seed = 1043;
    game.paths.gameDirectory = dir.path.string();
    game.paths.dataDirectory = std::string(VASTARON_SOURCE_DIR) + "/data";
    screen.setDirectory(dir.path.string());
  }
};

struct Scene {
  std::string name;
  std::string keys;
  std::string shows;  // a text of the scene, so the digest is of the right screen
  std::string digest;
};

// Player 1's first ship starts 3.16 cells from its StarPort, the second 6
// from the Galactic Space Port and the third 5 from a planet: these keys
// bring the first ship into its StarPort's shipyard and design a ship there.
const std::string kToShipyard =
    "{Space}{Space}2{PgDn}{Down*2}{Space}2{Right*6}{Space}2{PgUp*3}{Up}{Space}0111213613Voyager{Enter}";

const Scene kScenes[] = {
    {"title: starfield, ship picture, text", "", "Two Fleets", "8feec9fdef10572f"},
    {"overview of the galaxy", "{Space}{Space}{F10}", "Large color dots=Starports", "2dfc345056267ac1"},
    {"ship turn: map window, panel, frame, yellow mark", "{Space}{Space}", "4-JETTISON CARGO", "fc7a11de1ac045d1"},
    {"map cursor inside the window", "{Space}{Space}2{PgDn}{Down*2}", "Distance: 3.16", "788e212c5ca4a6c3"},
    {"map cursor on the panel frame", "{Space}{Space}2{Right*14}{Up*3}", "Distance: 12.36", "aae0ffdb29c56ddd"},
    {"map cursor at the window's far corner", "{Space}{Space}2{Home*13}", "Distance: 16.97", "a4e254afa7991c91"},
    {"cursor accepted on the frame: its yellow piece", "{Space}{Space}2{Right*12}{Space}", "Distance: 12",
     "740d17f4eceda1d9"},
    {"options box over the play screen", "{Space}{Space}{F1}", "5-AUTO OPTIONS", "7e26b73b674bf073"},
    {"auto options confirmation", "{Space}{Space}{F1}5", "AUTO GAME OPTIONS ACTIVATED.", "b3f21f9f2d7c6ace"},
    {"shipyard: the ship picture of a design", kToShipyard, "Ship name: S.S. Voyager", "cbf30f27f74aca93"},
    {"StarPort menu", kToShipyard + "5{Space}Q0000Q53Y", "Retros installed..", "6809d04940490485"},
    {"Galactic Space Port", kToShipyard + "5{Space}Q0000Q53Y{Space}Q54Y", "Robots installed..", "97a3a6ac595e6a5a"},
    {"planet", kToShipyard + "5{Space}Q0000Q53Y{Space}Q54Y{Space}Q51{Space}Q00Q0000Q0051", "Available minerals: 792",
     "6e6cf773aba54c5b"},
    {"second ship's turn after a skip", "{Space}{Space}0", "NAME: S.S. Necromancer", "0a66512b3b4e382e"},
};

TEST(GoldenPictures, ScenesOfPlayKeepEveryPixel) {
  for (const Scene& scene : kScenes) {
    SceneGame t;
    t.keys(scene.keys);
    t.run([&] { runProgram(t.game); });
    EXPECT_TRUE(t.shows(scene.shows)) << scene.name;
    EXPECT_EQ(hex(pagesDigest(t.screen)), scene.digest) << scene.name;
  }
}

TEST(GoldenPictures, ClosingPictureKeepsEveryPixel) {
  SceneGame t;
  t.keys("{Space}{Space}");
  t.run([&] { runProgram(t.game); });
  t.keys("{Space}");
  t.run([&] { gameOver(t.game); });
  EXPECT_EQ(t.screen.visiblePageNumber(), 1);
  EXPECT_EQ(hex(pagesDigest(t.screen)), "1c887fd6ea3170ef");
}

struct Design {
  const char* name;
  float pods;
  const char *pod1, *pod2, *pod3, *pod4, *retros;
  float control;
  const char* digest;
};

constexpr Design kDesigns[] = {
    {"bare hull, human", 0, "", "", "", "", "-", 0, "a312145a125b6c89"},
    {"one cargo pod, robot", 1, "C", "", "", "", "-", 1, "09e72366b5412c2f"},
    {"laser and missile, retros", 2, "L", "M", "", "", "R", 0, "b8990ff8c2d28fcc"},
    {"title ship", 3, "C", "C", "L", "M", "-", 0, "6a126a4bc292514d"},
    {"closing ship", 3, "L", "M", "M", "C", "R", 1, "beddd487e27427d7"},
    {"four pods, robot, retros", 4, "M", "L", "C", "L", "R", 1, "8ba13d36813a8d3a"},
    {"lost pod, no nose", 4, "C", "-", "M", "L", "Y", 2, "1a4eef62ae0ca173"},
    {"half a pod", 2.5f, "L", "C", "M", "M", "R", 0, "dbceb48acb71f386"},
};

TEST(GoldenPictures, ShipPicturesKeepEveryPixel) {
  for (const Design& d : kDesigns) {
    TestGame t;
    drawShipPicture(t.screen, d.pods, d.pod1, d.pod2, d.pod3, d.pod4, d.retros, d.control);
    EXPECT_EQ(hex(pagesDigest(t.screen)), d.digest) << d.name;
  }
}

// Pod pictures cut by the page's edges.
TEST(GoldenPictures, PodPicturesAtThePageEdges) {
  TestGame t;
  drawPodPicture(t.screen, 10, 10, kCargoPod);
  drawPodPicture(t.screen, 630, 20, kLaserPod);
  drawPodPicture(t.screen, 20, 340, kMissilePod);
  drawPodPicture(t.screen, 625, 345, kLaserPod);
  EXPECT_EQ(hex(pagesDigest(t.screen)), "d63a4909589773b9");
}

}  // namespace
}  // namespace vastaron
