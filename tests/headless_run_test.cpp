#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/common/program_loop.h"
#include "platform/headless/headless_run.h"
#include "screen/screen.h"
#include "state/save_records.h"
#include "temp_dir.h"

namespace vastaron {
namespace {

namespace fs = std::filesystem;

using testing::readFile;

// A newline at the very end adds no empty entry, so 25 rows that each end in a newline give 25
// lines.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Rows of screen.txt keep their trailing blanks up to 80 columns. The text must not be longer than
// 80: the subtraction is unsigned and would wrap to a huge count.
std::string padded(const std::string& s) { return s + std::string(80 - s.size(), ' '); }

// Pixels lie row by row from the top, three bytes each without gaps. hexAt does no range check, so
// tests assert the size before they probe a pixel.
struct PngImage {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  std::string hexAt(int x, int y) const {
    char buf[8];
    const unsigned char* p = &rgb[static_cast<std::size_t>((y * width + x) * 3)];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", p[0], p[1], p[2]);
    return buf;
  }
};

// A file that can't be read gives an image of width 0, which the callers' size checks catch.
PngImage readPng(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  PngImage out;
  if (!png_image_begin_read_from_file(&image, path.string().c_str())) return out;
  // The format must be set between the two read calls: PNG_IMAGE_SIZE depends on it, and the
  // finishing call converts to it. The row stride of 0 there means rows packed without padding.
  image.format = PNG_FORMAT_RGB;
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) return PngImage{};
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  return out;
}

// The way the game waits for a key: throw away what was typed ahead, then poll.
std::string waitForKey(Screen& s) {
  // A key that arrives during these polls is lost. The loop after them ends only when a poll
  // returns a key or throws.
  for (int i = 0; i < 15; ++i) s.inkey();
  std::string k;
  while ((k = s.inkey()).empty()) {
  }
  return k;
}

// A small program on the screen services: a greeting, a box, two tones, then
// every key echoed on its own line until "q" quits or "o" ends the game.
void echoProgram(Game& g) {
  Screen& s = g.screen;
  s.setGraphicsMode();
  s.locate(3, 5);
  s.printText("Vastaron says hello");
  // Covers x 600 to 619 and y 300 to 319 in colour 4; the picture test probes x 610 and x 599 on
  // either side of its left edge.
  s.line(600, 300, 619, 319, 4, LineShape::FilledBox);
  s.sound(440, 9.1f);
  s.sound(880.5f, 0.5f);
  g.state.player[1].credits = 1234;
  // Rows count from 1 here but from 0 in the split screen text, so the first key's echo on row 5
  // is found at index 4.
  for (int row = 5;; ++row) {
    const std::string k = waitForKey(s);
    if (k == "q") throw ProgramEnd{ProgramEnd::Reason::Quit};
    if (k == "o") throw ProgramEnd{ProgramEnd::Reason::GameOver};
    s.locate(row, 1);
    // An extended key is a zero byte followed by its scan code: {Up} prints "extended 72". This
    // must come before the test for codes below 32, which a zero byte would also pass.
    if (k[0] == '\0')
      s.printText("extended " + std::to_string(static_cast<int>(k[1])));
    else if (static_cast<unsigned char>(k[0]) < 32)
      s.printText("code " + std::to_string(static_cast<int>(k[0])));
    else
      s.printText("got " + k);
  }
}

class HeadlessRun : public ::testing::Test {
 protected:
  // An empty script is still a script: the program draws its opening screen and the run ends at
  // the first wait for a key.
  int run(const ProgramFunction& program, std::optional<std::string> keys) {
    HeadlessSettings s;
    s.keys = std::move(keys);
    s.gameDirectory = dir.string();
    s.outDirectory = (dir / "out").string();
    return run(program, s);
  }
  // Clears both streams first, so a test that runs several times sees only the latest run's
  // messages. Files in the out directory are not cleared here.
  int run(const ProgramFunction& program, const HeadlessSettings& s) {
    out.str("");
    err.str("");
    return runHeadless(s, program, out, err);
  }
  std::string lastOutLine() const {
    const auto l = lines(out.str());
    return l.empty() ? "" : l.back();
  }
  std::string outFile(const char* name) const { return readFile(dir / "out" / name); }

  testing::TempDir temp{"headless"};
  // Refers into temp, so temp must stay declared before it.
  const fs::path& dir = temp.path;
  std::ostringstream out, err;
};

TEST_F(HeadlessRun, ScreenTextReadsBackWhatWasPrinted) {
  ASSERT_EQ(run(echoProgram, "a{Up}"), 0) << err.str();
  EXPECT_EQ(lastOutLine(), "ended: script");
  const auto screen = lines(outFile("screen.txt"));
  ASSERT_EQ(screen.size(), 25u);
  EXPECT_EQ(screen[0], padded(""));
  EXPECT_EQ(screen[2], padded("    Vastaron says hello"));
  EXPECT_EQ(screen[4], padded("got a"));
  EXPECT_EQ(screen[5], padded("extended 72"));
  EXPECT_EQ(outFile("screen.txt").back(), '\n');
  EXPECT_EQ(outFile("screen.txt").find('\r'), std::string::npos);
}

TEST_F(HeadlessRun, ScreenPictureIsThePageInEgaColours) {
  ASSERT_EQ(run(echoProgram, ""), 0) << err.str();
  const PngImage png = readPng(dir / "out" / "screen.png");
  ASSERT_EQ(png.width, 640);
  ASSERT_EQ(png.height, 350);
  EXPECT_EQ(png.hexAt(610, 310), "AA0000");  // inside the red box
  EXPECT_EQ(png.hexAt(599, 310), "000000");  // just outside it
  int white = 0;                             // the greeting's ink on row 3
  // Character cells are 8 by 14 pixels: row 3 starts at y 2 * 14 = 28, column 5 at x 4 * 8 = 32,
  // and the greeting has 19 characters. A loose lower bound on the ink avoids fixing the exact
  // font shapes.
  for (int y = 28; y < 42; ++y)
    for (int x = 32; x < 32 + 19 * 8; ++x) white += png.hexAt(x, y) == "FFFFFF";
  EXPECT_GT(white, 100);
}

TEST_F(HeadlessRun, SoundLogAndSavedState) {
  ASSERT_EQ(run(echoProgram, ""), 0) << err.str();
  EXPECT_EQ(outFile("sound.txt"), "440 9.1\n880.5 .5\n");
  // The saved text is compared whole, so a run that changed any other saved field would fail too.
  GameState expected;
  expected.maxShips = 0;
  expected.player[1].credits = 1234;
  EXPECT_EQ(outFile("state.sav"), persistentStateText(expected));
}

// waitKey throws away 15 polls' worth of typed-ahead keys; a scripted key is
// pressed only once the game waits, so none is lost.
TEST_F(HeadlessRun, ScriptedKeysSurviveTheTypeAheadDiscard) {
  ASSERT_EQ(run(echoProgram, "xyz"), 0) << err.str();
  const auto screen = lines(outFile("screen.txt"));
  EXPECT_EQ(screen[4], padded("got x"));
  EXPECT_EQ(screen[5], padded("got y"));
  EXPECT_EQ(screen[6], padded("got z"));
}

TEST_F(HeadlessRun, SnapshotsShowThePageBeforeTheNextKey) {
  // The first snapshot falls between the two keys: "a" is already echoed and the row for "b" is
  // still blank.
  ASSERT_EQ(run(echoProgram, "a{Snap}b{Snap}"), 0) << err.str();
  const auto first = lines(outFile("snap-001.txt"));
  const auto second = lines(outFile("snap-002.txt"));
  ASSERT_EQ(first.size(), 25u);
  ASSERT_EQ(second.size(), 25u);
  EXPECT_EQ(first[4], padded("got a"));
  EXPECT_EQ(first[5], padded(""));
  EXPECT_EQ(second[5], padded("got b"));
  EXPECT_EQ(readPng(dir / "out" / "snap-002.png").width, 640);
  EXPECT_FALSE(fs::exists(dir / "out" / "snap-003.txt"));
}

// All three endings give status 0; only the last printed line tells them apart.
TEST_F(HeadlessRun, EndedLineTellsHowTheRunEnded) {
  const struct {
    const char* keys;
    const char* ended;
  } cases[] = {{"ab", "ended: script"}, {"aq", "ended: quit"}, {"o", "ended: game over"}};
  for (const auto& c : cases) {
    EXPECT_EQ(run(echoProgram, c.keys), 0) << c.keys << ": " << err.str();
    EXPECT_EQ(lastOutLine(), c.ended) << c.keys;
    EXPECT_TRUE(fs::exists(dir / "out" / "screen.txt"));
  }
}

TEST_F(HeadlessRun, BadScriptExitsTwoAndNamesTheKey) {
  EXPECT_EQ(run(echoProgram, "a{Fire}"), 2);
  EXPECT_NE(err.str().find("Fire"), std::string::npos) << err.str();
  // Nothing on standard output, not even an "ended:" line, since the script is refused.
  EXPECT_EQ(out.str(), "");

  HeadlessSettings s;
  s.keysFile = (dir / "no-such-file").string();
  s.outDirectory = (dir / "out").string();
  EXPECT_EQ(run(echoProgram, s), 2);
  EXPECT_NE(err.str().find("no-such-file"), std::string::npos) << err.str();

  // A directory is no key script, though it opens like an empty file.
  s.keysFile = dir.string();
  EXPECT_EQ(run(echoProgram, s), 2);
  EXPECT_NE(err.str().find("is a directory"), std::string::npos) << err.str();
  EXPECT_EQ(out.str(), "");
}

TEST_F(HeadlessRun, KeysFileSkipsLineEnds) {
  // Written in binary so that the carriage return reaches the file as given on every platform.
  // Line ends are dropped, but a spelled-out {Enter} still arrives as code 13.
  std::ofstream(dir / "keys.txt", std::ios::binary) << "a\r\nb\n{Enter}\n";
  HeadlessSettings s;
  s.keysFile = (dir / "keys.txt").string();
  s.outDirectory = (dir / "out").string();
  ASSERT_EQ(run(echoProgram, s), 0) << err.str();
  const auto screen = lines(outFile("screen.txt"));
  EXPECT_EQ(screen[4], padded("got a"));
  EXPECT_EQ(screen[5], padded("got b"));
  EXPECT_EQ(screen[6], padded("code 13"));
  EXPECT_EQ(screen[7], padded(""));
}

TEST_F(HeadlessRun, FailingOrReturningProgramExitsOne) {
  EXPECT_EQ(run([](Game&) { throw std::runtime_error("lost in space"); }, ""), 1);
  EXPECT_NE(err.str().find("lost in space"), std::string::npos);
  EXPECT_EQ(out.str().find("ended:"), std::string::npos);

  // Returning normally counts as a failure: a program has to end by throwing ProgramEnd.
  EXPECT_EQ(run([](Game&) {}, ""), 1);
  EXPECT_EQ(out.str().find("ended:"), std::string::npos);

  EXPECT_EQ(run([](Game&) { throw std::bad_alloc(); }, ""), 1);
  EXPECT_NE(err.str().find("vastaron: error: out of memory"), std::string::npos) << err.str();
  EXPECT_EQ(out.str().find("ended:"), std::string::npos);
}

// A restart makes a fresh game with a new seed derived from the old one, and
// the first game's handlers are gone.
TEST_F(HeadlessRun, RestartStartsAFreshGameWithTheNextSeed) {
  std::vector<std::uint64_t> seeds;
  bool oldHandlerRan = false;
  // Called once per game. The first call leaves credits and a key handler behind and restarts; the
  // second must see neither. The captured variables live outside both games, so they carry the
  // evidence across.
  const auto program = [&](Game& g) {
    seeds.push_back(g.seed);
    EXPECT_EQ(g.state.player[1].credits, 0);
    if (seeds.size() == 1) {
      g.state.player[1].credits = 99;
      g.screen.onKey(1, [&] { oldHandlerRan = true; });
      g.screen.keyOn(1);
      throw RestartProgram{};
    }
    // Had the first game's F1 handler survived, this key and the poll after it would give it the
    // chance to run.
    g.screen.pushKey(extendedKey(scan::F1));
    g.screen.inkey();
    throw ProgramEnd{ProgramEnd::Reason::Quit};
  };
  HeadlessSettings s;
  s.seed = 7;
  s.outDirectory = (dir / "out").string();
  ASSERT_EQ(run(program, s), 0) << err.str();
  ASSERT_EQ(seeds.size(), 2u);
  EXPECT_EQ(seeds[0], 7u);
  EXPECT_EQ(seeds[1], nextSeed(7));
  EXPECT_NE(seeds[1], seeds[0]);
  EXPECT_FALSE(oldHandlerRan);
}

// Each new seed is compared with all earlier ones, the starting 1 included, so a cycle within 100
// restarts would show. Zero matters because parseRecording refuses a record with seed 0.
TEST(HeadlessSeeds, NeverZeroAndEachRestartNew) {
  std::uint64_t s = 1;
  std::vector<std::uint64_t> seen{s};
  for (int i = 0; i < 100; ++i) {
    s = nextSeed(s);
    EXPECT_NE(s, 0u);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), s), 0);
    seen.push_back(s);
  }
  EXPECT_NE(seedFromTimeOfDay(), 0u);
}

}  // namespace
}  // namespace vastaron
