// Recorded games: the record file's form, and replays that end where the
// recorded run ended.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "flow/startup.h"
#include "platform/common/record_file.h"
#include "platform/headless/headless_run.h"
#include "run_program.h"
#include "screen/screen.h"
#include "temp_dir.h"

namespace vastaron {
namespace {

namespace fs = std::filesystem;

using testing::readFile;

void writeFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

TEST(RecordFile, ReadsHeaderSeedAndKeys) {
  const Recording r = parseRecording(
      "vastaron-record 1\r\n"
      "seed 18446744073709551615\n"
      "# typed during the title\n"
      "21 {Space}\n"
      "\n"
      "21 {{\n"
      "40  \n"  // a blank typed as itself
      "41 \xC3\xA9\n"
      "99 {F1}");
  EXPECT_EQ(r.seed, 18446744073709551615u);
  ASSERT_EQ(r.keys.size(), 5u);
  EXPECT_EQ(r.keys[0].poll, 21u);
  EXPECT_EQ(r.keys[0].key, " ");
  EXPECT_EQ(r.keys[1].key, "{");
  EXPECT_EQ(r.keys[2].key, " ");
  EXPECT_EQ(r.keys[3].key, "\xE9");
  EXPECT_EQ(r.keys[4].poll, 99u);
  EXPECT_EQ(r.keys[4].key, extendedKey(scan::F1));
  EXPECT_TRUE(parseRecording("vastaron-record 1\nseed 1\n").keys.empty());
  EXPECT_EQ(parseRecording("vastaron-record 1\nseed 1\n999999999999999 a\n").keys.at(0).poll, kLastRecordedPoll);
}

TEST(RecordFile, MalformedFilesNameTheLine) {
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {"", "line 1: not a record file"},
      {"seed 1\n", "line 1: not a record file"},
      {"vastaron-record 2\nseed 1\n", "line 1: record version '2'"},
      {"vastaron-record 1\n", "line 2: expected 'seed N'"},
      {"vastaron-record 1\nseed 0\n", "line 2"},
      {"vastaron-record 1\nseed x\n", "line 2"},
      {"vastaron-record 1\nseed 18446744073709551616\n", "line 2"},
      {"vastaron-record 1\nseed 1\n5\n", "line 3: expected 'POLL KEY'"},
      {"vastaron-record 1\nseed 1\n0 a\n", "line 3: expected 'POLL KEY'"},
      {"vastaron-record 1\nseed 1\n-4 a\n", "line 3"},
      {"vastaron-record 1\nseed 1\n4 a\n5 {Fire}\n", "line 4: unknown key in key script: {Fire}"},
      {"vastaron-record 1\nseed 1\n\n# note\n5 ab\n", "line 5: expected exactly one key press"},
      {"vastaron-record 1\nseed 1\n5 {Up*2}\n", "line 3: expected exactly one key press"},
      {"vastaron-record 1\nseed 1\n5 {Snap}\n", "line 3: expected exactly one key press"},
      {"vastaron-record 1\nseed 1\n5 \n", "line 3: expected exactly one key press"},
      {"vastaron-record 1\nseed 1\n9 a\n8 b\n", "line 4: poll 8 comes before the previous key's poll 9"},
      // Poll numbers no run reaches: 16 digits, the end of the count's range.
      {"vastaron-record 1\nseed 1\n1000000000000000 a\n", "line 3: poll 1000000000000000 is beyond any run"},
      {"vastaron-record 1\nseed 1\n18446744073709551615 a\n", "line 3: poll 18446744073709551615 is beyond"},
  };
  for (const auto& c : cases) {
    try {
      parseRecording(c.text);
      ADD_FAILURE() << "accepted " << ::testing::PrintToString(std::string(c.text));
    } catch (const RecordError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos)
          << ::testing::PrintToString(std::string(c.text)) << " gave: " << e.what();
    }
  }
}

class Recorded : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir / "game"); }

  int run(HeadlessSettings s, const std::string& out, const ProgramFunction& program = runProgram) {
    s.gameDirectory = (dir / "game").string();
    s.outDirectory = (dir / out).string();
    s.dataDirectory = VASTARON_BUILD_DATA_DIR;
    outText.str("");
    errText.str("");
    return runHeadless(s, program, outText, errText);
  }
  std::string output(const std::string& run, const char* file) const { return readFile(dir / run / file); }

  testing::TempDir temp{"record"};
  const fs::path& dir = temp.path;
  std::ostringstream outText, errText;
};

TEST_F(Recorded, RecorderWritesWhatTheReaderReads) {
  const fs::path file = dir / "keys.rec";
  {
    KeyRecorder r(file.string(), 77);
    r.keyDelivered(3, " ");
    r.keyDelivered(3, extendedKey(scan::Up));
    r.keyDelivered(250, "\xE9");
    r.keyDelivered(251, std::string(1, '\0'));
    EXPECT_TRUE(r.finish()) << r.error();
  }
  EXPECT_EQ(readFile(file), "vastaron-record 1\nseed 77\n3 {Space}\n3 {Up}\n250 \xC3\xA9\n251 {#0}\n");
  const Recording back = readRecording(file.string());
  EXPECT_EQ(back.seed, 77u);
  ASSERT_EQ(back.keys.size(), 4u);
  EXPECT_EQ(back.keys[1].key, extendedKey(scan::Up));
  EXPECT_EQ(back.keys[3].key, std::string(1, '\0'));
  EXPECT_THROW(KeyRecorder((dir / "no" / "such" / "dir.rec").string(), 1), RecordError);
}

// The whole game: moves, the overview, the options box, a restart into a new
// galaxy and play there, recorded and replayed into a fresh game directory.
TEST_F(Recorded, ReplayEndsInTheSameStateAsTheRecordedRun) {
  HeadlessSettings rec;
  rec.seed = 9;
  rec.keys = " {Up}2{Right*2}{Space}{F10} {F1}{Esc}3{Left}{Space}{F1}9 {Up}2{Down}{Space}";
  rec.recordFile = (dir / "game.rec").string();
  ASSERT_EQ(run(rec, "recorded"), 0) << errText.str();
  const std::string recordedEnd = outText.str();
  EXPECT_EQ(readFile(dir / "game.rec").rfind("vastaron-record 1\nseed 9\n", 0), 0u);

  fs::remove_all(dir / "game");
  fs::create_directories(dir / "game");
  HeadlessSettings play;
  play.replay = readRecording((dir / "game.rec").string());
  EXPECT_EQ(play.replay->keys.size(), 20u);  // every key, F1 and F10 included
  ASSERT_EQ(run(play, "replayed"), 0) << errText.str();
  EXPECT_EQ(outText.str(), recordedEnd);
  for (const char* file : {"state.sav", "screen.txt", "screen.png", "sound.txt"})
    EXPECT_EQ(output("replayed", file), output("recorded", file)) << file;
  // The restart really happened: the replayed run is not the first galaxy's.
  HeadlessSettings firstGalaxy;
  firstGalaxy.seed = 9;
  firstGalaxy.keys = " {Up}2{Down}{Space}";
  ASSERT_EQ(run(firstGalaxy, "first"), 0) << errText.str();
  EXPECT_NE(output("first", "state.sav"), output("replayed", "state.sav"));
}

// Waits for a key the way the game does (15 quick polls throw away what was
// typed ahead), then prints each key it gets; "q" quits.
void echoKeys(Game& g) {
  Screen& s = g.screen;
  s.setGraphicsMode();
  for (int row = 1;; ++row) {
    for (int i = 0; i < 15; ++i) s.inkey();
    std::string k;
    while ((k = s.inkey()).empty()) {
    }
    if (k == "q") throw ProgramEnd{ProgramEnd::Reason::Quit};
    s.locate(row, 1);
    s.printText("got " + k);
  }
}

// A replay hands each key over at its recorded poll, not when the game next
// waits: keys the player typed ahead are thrown away again, as they were.
TEST_F(Recorded, KeysArriveAtTheirRecordedPolls) {
  HeadlessSettings play;
  // 'a' arrives in the first quick poll and is thrown away; 'b' and 'c' come
  // together while the game waits: 'b' is read, 'c' falls into the next wait's
  // quick polls; 'd' comes while that wait polls on.
  play.replay = parseRecording("vastaron-record 1\nseed 1\n1 a\n30 b\n30 c\n60 d\n");
  ASSERT_EQ(run(play, "out", echoKeys), 0) << errText.str();
  std::istringstream screen(output("out", "screen.txt"));
  std::string first, second, third;
  std::getline(screen, first);
  std::getline(screen, second);
  std::getline(screen, third);
  EXPECT_EQ(first.substr(0, 6), "got b ");
  EXPECT_EQ(second.substr(0, 6), "got d ");
  EXPECT_EQ(third.substr(0, 4), "    ");
}

// A waiting game goes straight to the poll of the next key, however far: the
// run ends at once, and recording the replay gives back the same polls.
TEST_F(Recorded, ReplayGoesStraightToAKeyDueFarAhead) {
  const std::string record = "vastaron-record 1\nseed 1\n30 a\n1000000000000 b\n1000000000000 c\n999999999999999 q\n";
  HeadlessSettings play;
  play.replay = parseRecording(record);
  play.recordFile = (dir / "again.rec").string();
  ASSERT_EQ(run(play, "out", echoKeys), 0) << errText.str();
  EXPECT_EQ(outText.str(), "ended: quit\n");
  EXPECT_EQ(readFile(dir / "again.rec"), record);
  std::istringstream screen(output("out", "screen.txt"));
  std::string line;
  std::vector<std::string> got;
  while (std::getline(screen, line) && line.rfind("got ", 0) == 0) got.push_back(line.substr(0, 5));
  // 'c' came with 'b' and fell into the quick polls of the next wait.
  EXPECT_EQ(got, (std::vector<std::string>{"got a", "got b"}));
}

// Reads keys without ever waiting until "q", then shows how many came first.
void countKeys(Game& g) {
  Screen& s = g.screen;
  s.setGraphicsMode();
  int count = 0;
  for (;;) {
    const std::string k = s.inkey();
    if (k == "q") break;
    if (k == "x") ++count;
  }
  s.printText("read " + std::to_string(count));
  throw ProgramEnd{ProgramEnd::Reason::Quit};
}

TEST_F(Recorded, AHundredThousandKeysAtOnePollAllReachTheGameInOrder) {
  std::string record = "vastaron-record 1\nseed 1\n";
  for (int i = 0; i < 100000; ++i) record += "5 x\n";
  record += "5 q\n";
  HeadlessSettings play;
  play.replay = parseRecording(record);
  ASSERT_EQ(run(play, "out", countKeys), 0) << errText.str();
  EXPECT_EQ(output("out", "screen.txt").substr(0, 12), "read 100000 ");
}

TEST_F(Recorded, GameEndingBeforeTheLastKeyIsAFailure) {
  HeadlessSettings play;
  play.replay = parseRecording("vastaron-record 1\nseed 1\n20 q\n500 x\n501 y\n");
  EXPECT_EQ(run(play, "out", echoKeys), 1);
  EXPECT_NE(errText.str().find("2 recorded keys not played"), std::string::npos) << errText.str();
  EXPECT_TRUE(fs::exists(dir / "out" / "state.sav"));
}

TEST_F(Recorded, UnwritableRecordFileIsAUsageError) {
  HeadlessSettings rec;
  rec.recordFile = (dir / "missing" / "game.rec").string();
  EXPECT_EQ(run(rec, "out"), 2);
  EXPECT_NE(errText.str().find("--record"), std::string::npos) << errText.str();
  EXPECT_NE(errText.str().find("game.rec"), std::string::npos) << errText.str();
}

// The program itself: a bad record file ends it with status 2 and a message
// naming the file and the line, before any game starts.
TEST_F(Recorded, ProgramRefusesAMalformedRecordFile) {
  writeFile(dir / "bad.rec", "vastaron-record 1\nseed 4\n10 a\n12 {Fire}\n");
  const testing::ProgramRun run = testing::runProgram(
      VASTARON_BINARY, {"--headless", "--replay", (dir / "bad.rec").string(), "--out", (dir / "out").string()},
      dir / "said");
  const std::string& said = run.output;
  EXPECT_EQ(run.status, 2) << said;
  EXPECT_NE(said.find("bad.rec, line 4: unknown key in key script: {Fire}"), std::string::npos) << said;
  EXPECT_FALSE(fs::exists(dir / "out"));
}

}  // namespace
}  // namespace vastaron
