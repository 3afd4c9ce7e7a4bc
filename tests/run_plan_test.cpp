// A run as its plan describes it: the plan the command line makes, the round
// limit, a replay held to the end its record names, and inputs read as a
// stream that must be regular files.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "flow/startup.h"
#include "options.h"
#include "platform/common/key_script.h"
#include "platform/common/record_file.h"
#include "platform/common/run_end.h"
#include "platform/headless/headless_run.h"
#include "run_description.h"
#include "screen/screen.h"
#include "state/save_records.h"
#include "temp_dir.h"

namespace vastaron {
namespace {

namespace fs = std::filesystem;

using testing::readFile;

RunPlan planFor(const std::vector<std::string>& args, std::optional<int> savedDelay = std::nullopt) {
  return describeRun(parseOptions(args), RunPlaces{".", "", savedDelay});
}

TEST(DescribeRun, TheCommandLineBecomesOnePlan) {
  const RunPlan headless = planFor({"--headless"});
  EXPECT_EQ(headless.seed, 1u);
  EXPECT_EQ(headless.outDirectory, ".");
  EXPECT_FALSE(headless.computerOnCall);
  EXPECT_TRUE(headless.replayEndsRun);
  EXPECT_FALSE(headless.roundLimit);

  // Two computers get an end of their own; a person's game none.
  const RunPlan alone = planFor({"--headless", "--computer", "both"});
  EXPECT_EQ(alone.roundLimit, kComputerOnlyRounds);
  EXPECT_TRUE(alone.roundLimitOnlyForComputers);
  EXPECT_EQ(alone.computer.delayMs, 0);  // headless never waits
  const RunPlan told = planFor({"--headless", "--computer", "both", "--rounds", "7"});
  EXPECT_EQ(told.roundLimit, 7);
  EXPECT_FALSE(told.roundLimitOnlyForComputers);
  EXPECT_FALSE(planFor({"--headless", "--computer", "2"}).roundLimit);
  EXPECT_EQ(planFor({"--headless", "--rounds", "3"}).roundLimit, 3);

  const RunPlan window = planFor({"--computer", "2", "--seed", "5"}, 300);
  EXPECT_EQ(window.seed, 5u);
  EXPECT_FALSE(window.outDirectory);
  EXPECT_TRUE(window.computerOnCall);
  EXPECT_FALSE(window.replayEndsRun);
  EXPECT_TRUE(window.computer.playsTwo && !window.computer.playsOne);
  EXPECT_EQ(window.computer.delayMs, 300);  // the saved pause
  EXPECT_EQ(planFor({"--computer-delay", "40"}, 300).computer.delayMs, 40);
  EXPECT_EQ(planFor({}).computer.delayMs, kDefaultComputerDelayMs);
}

TEST(DescribeRun, RoundsTakeAWholeNumberAndNoReplay) {
  for (const char* bad : {"0", "-1", "x", "1000000001", "99999999999"})
    EXPECT_THROW(parseOptions({"--headless", "--rounds", bad}), OptionsError) << bad;
  EXPECT_THROW(parseOptions({"--headless", "--rounds", "3", "--replay", "x.rec"}), OptionsError);
}

TEST(RunEnds, EachWordNamesOneEnd) {
  for (const RunEnd end : {RunEnd::Script, RunEnd::Quit, RunEnd::GameOver, RunEnd::WindowClosed, RunEnd::RoundLimit,
                           RunEnd::PeerLeft, RunEnd::ReplayDiverged, RunEnd::BadInput, RunEnd::Failed}) {
    EXPECT_EQ(runEndNamed(runEndInfo(end).word), end) << runEndInfo(end).word;
    if (const auto reason = programEndFor(end)) {
      EXPECT_EQ(runEndOf(*reason), end);
    }
  }
  EXPECT_EQ(endedLine(RunEnd::RoundLimit), "ended: round limit");
  EXPECT_FALSE(runEndNamed("lunch"));
}

// A game of rounds in miniature: each player's turn counts itself in the
// player's credits and waits for one key.
void roundsProgram(Game& g) {
  g.screen.setGraphicsMode();
  for (;;)
    for (int p = 1; p <= 2; ++p) {
      g.state.currentPlayer = p;
      g.state.player[p].credits += 1;
      for (int i = 0; i < 15; ++i) g.screen.inkey();
      while (g.screen.inkey().empty()) {
      }
    }
}

class PlannedRun : public ::testing::Test {
 protected:
  int run(RunPlan plan, const ProgramFunction& program = runProgram, const std::string& out = "out") {
    plan.gameDirectory = dir.str();
    plan.dataDirectory = VASTARON_BUILD_DATA_DIR;
    plan.outDirectory = dir.file(out);
    said.str("");
    errors.str("");
    return runHeadless(plan, program, said, errors);
  }
  std::string output(const char* file, const std::string& out = "out") const { return readFile(dir.path / out / file); }

  testing::TempDir dir{"run-plan"};
  std::ostringstream said, errors;
};

TEST_F(PlannedRun, TheRoundLimitEndsAtTheFirstWaitOfTheRoundAfterTheLast) {
  RunPlan plan;
  plan.keys = std::string(40, 'k');
  plan.roundLimit = 3;
  ASSERT_EQ(run(plan, roundsProgram), 0) << errors.str();
  EXPECT_EQ(said.str(), "ended: round limit\n");
  // Round 4 began (player 1 counted it) and ended the run before its key.
  const std::string state = output("state.sav");
  GameState expected;
  expected.maxShips = 0;
  expected.player[1].credits = 4;
  expected.player[2].credits = 3;
  EXPECT_EQ(state, persistentStateText(expected));

  // A limit for computers only does not hold while a person plays.
  plan.roundLimitOnlyForComputers = true;
  plan.keys = "kkkkk";
  ASSERT_EQ(run(plan, roundsProgram), 0) << errors.str();
  EXPECT_EQ(said.str(), "ended: script\n");
}

// Two computers on the real game: the limit ends the run, and its record
// replays to the same end, in the same state.
TEST_F(PlannedRun, ARoundLimitedRunReplaysToTheSameEnd) {
  RunPlan plan;
  plan.seed = 3241;
  plan.computer = ComputerSettings{true, true, opponent::Level::Normal, 0};
  plan.roundLimit = 2;
  plan.recordFile = dir.file("game.rec");
  ASSERT_EQ(run(plan, runProgram, "recorded"), 0) << errors.str();
  EXPECT_EQ(said.str(), "ended: round limit\n");
  const std::string record = readFile(dir.path / "game.rec");
  const std::size_t endAt = record.rfind("\nend ");
  ASSERT_NE(endAt, std::string::npos);
  EXPECT_EQ(record.substr(record.size() - 13), " round limit\n");

  RunPlan replay;
  replay.replayFile = dir.file("game.rec");
  replay.replayEndsRun = true;
  ASSERT_EQ(run(replay, runProgram, "replayed"), 0) << errors.str();
  EXPECT_EQ(said.str(), "ended: round limit\n");
  for (const char* file : {"state.sav", "screen.txt", "sound.txt"})
    EXPECT_EQ(output(file, "replayed"), output(file, "recorded")) << file;

  // Cut at a line boundary, before its end line: replayed as a record
  // without one, to the end of its keys.
  const std::string cut = record.substr(0, endAt + 1);
  dir.write("cut.rec", cut.substr(0, cut.rfind('\n', cut.size() - 2) + 1));
  replay.replayFile = dir.file("cut.rec");
  EXPECT_EQ(run(replay, runProgram, "cut"), 0) << errors.str();
  EXPECT_EQ(said.str(), "ended: script\n");
}

// A record edited or cut before its end line plays another game: the replay
// says so and exits 1, whichever way it went.
TEST_F(PlannedRun, AReplayThatMissesItsRecordedEndFails) {
  RunPlan plan;
  plan.seed = 9;
  plan.keys = " {Up}2{Right*2}{Space}{F1}0";  // a move, then quit
  plan.recordFile = dir.file("game.rec");
  ASSERT_EQ(run(plan), 0) << errors.str();
  const std::string record = readFile(dir.path / "game.rec");
  const std::size_t endAt = record.rfind("\nend ") + 1;
  const std::string keys = record.substr(0, endAt), end = record.substr(endAt);
  ASSERT_EQ(end.substr(end.size() - 6), " quit\n");

  const std::size_t moveAt = keys.find(" {Right}\n");  // the move's cell
  ASSERT_NE(moveAt, std::string::npos);
  std::string otherMove = keys;
  otherMove.replace(moveAt, 9, " {Left}\n");
  std::string otherHash = end;
  otherHash[end.find(' ', 4) + 1] = end[end.find(' ', 4) + 1] == '0' ? '1' : '0';
  const std::string withoutQuit = keys.substr(0, keys.rfind('\n', keys.size() - 2) + 1);
  const struct {
    std::string text, says;
  } cases[] = {
      {otherMove + end, "in another state than the recorded run"},
      {keys + otherHash, "in another state than the recorded run"},
      // Without its quit the game waits on: the run goes past the end.
      {withoutQuit + end, "went on past poll"},
  };
  for (const auto& c : cases) {
    dir.write("edited.rec", c.text);
    RunPlan replay;
    replay.replayFile = dir.file("edited.rec");
    replay.replayEndsRun = true;
    EXPECT_EQ(run(replay), 1) << c.says;
    EXPECT_NE(errors.str().find(c.says), std::string::npos) << errors.str();
    EXPECT_NE(errors.str().find("went another way"), std::string::npos) << errors.str();
    EXPECT_EQ(said.str(), "");
  }
  // The record as it was replays to its end.
  dir.write("same.rec", keys + end);
  RunPlan replay;
  replay.replayFile = dir.file("same.rec");
  replay.replayEndsRun = true;
  EXPECT_EQ(run(replay), 0) << errors.str();
  EXPECT_EQ(said.str(), "ended: quit\n");
}

// Reads keys without waiting until "q", then shows how many came first.
void countKeys(Game& g) {
  Screen& s = g.screen;
  s.setGraphicsMode();
  long count = 0;
  for (std::string k; (k = s.inkey()) != "q";) count += k == "x";
  s.printText("read " + std::to_string(count));
  throw ProgramEnd{ProgramEnd::Reason::Quit};
}

// Records and key files are read as the game goes: one far past what was
// once read whole (16 MB) plays back.
TEST_F(PlannedRun, ARecordOfAnyLengthPlaysBack) {
  {
    std::ofstream record(dir.path / "long.rec", std::ios::binary);
    record << "vastaron-record 1\nseed 1\n";
    for (long poll = 1; poll <= 2'500'000; ++poll) record << poll << " x\n";
    record << "2500001 q\n";
  }
  ASSERT_GT(fs::file_size(dir.path / "long.rec"), std::uintmax_t{20} << 20);
  RunPlan replay;
  replay.replayFile = dir.file("long.rec");
  ASSERT_EQ(run(replay, countKeys), 0) << errors.str();
  EXPECT_EQ(output("screen.txt").substr(0, 13), "read 2500000 ");
}

// A file read in pieces gives the steps the whole text gives, a name, a
// character or a line end falling across the pieces' edges included.
TEST(KeyScriptReader, AFileReadInPiecesGivesTheStepsOfTheWholeText) {
  testing::TempDir dir("key-reader");
  // The file is read 64 KB at a time: a name, a two-byte character and a
  // line end each straddle the edge of one piece.
  constexpr std::size_t kPiece = std::size_t{1} << 16;
  std::string text;
  std::size_t edge = 0;
  for (const std::string& across : {std::string("{Enter}"), std::string("\xC3\xA9"), std::string("\r\n")}) {
    edge += kPiece;
    text += std::string(edge - 1 - text.size(), 'a') + across + "{Snap}{Up*3}";
  }
  text += "{{b\xC3\xA9{Right*2}\n";
  dir.write("keys.txt", text);
  KeyScriptReader file = KeyScriptReader::fromFile(dir.file("keys.txt"));
  const std::vector<ScriptStep> whole = parseKeyScript(text, true);
  std::size_t n = 0;
  for (auto step = file.next(); step; step = file.next(), ++n) {
    ASSERT_LT(n, whole.size());
    EXPECT_EQ(step->kind, whole[n].kind) << n;
    EXPECT_EQ(step->key, whole[n].key) << n;
  }
  EXPECT_EQ(n, whole.size());
}

// Pipes (which would wait for a writer for ever), devices and directories are
// no keys file and no record file: refused with a message and status 2,
// before anything is played.
TEST_F(PlannedRun, OnlyRegularFilesAreRead) {
  fs::create_directory(dir.path / "folder");
  struct Input {
    std::string path, says;
  };
  std::vector<Input> inputs = {
      {dir.file("folder"), "is a directory, not a regular file"},
      {dir.file("nowhere"), "cannot be read: no such file"},
  };
#ifndef _WIN32
  const std::string pipe = dir.file("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  inputs.push_back({pipe, "is a pipe, not a regular file"});
  inputs.push_back({"/dev/null", "is a device, not a regular file"});
#endif
  for (const auto& input : inputs) {
    RunPlan keys;
    keys.keysFile = input.path;
    EXPECT_EQ(run(keys), 2) << input.path;
    EXPECT_NE(errors.str().find("--keys-file " + input.path + ": " + input.says), std::string::npos) << errors.str();
    RunPlan replay;
    replay.replayFile = input.path;
    EXPECT_EQ(run(replay), 2) << input.path;
    EXPECT_NE(errors.str().find("--replay " + input.path + ": " + input.says), std::string::npos) << errors.str();
    EXPECT_EQ(said.str(), "");
  }
  EXPECT_FALSE(fs::exists(dir.path / "out" / "state.sav"));
#ifndef _WIN32
  // Through a symbolic link a regular file is read.
  dir.write("keys.txt", "q");
  fs::create_symlink(dir.path / "keys.txt", dir.path / "link.txt");
  RunPlan linked;
  linked.keysFile = dir.file("link.txt");
  EXPECT_EQ(run(linked, countKeys), 0) << errors.str();
#endif
}

TEST(RecordFile, ALineIsReadOnlyUpToItsBound) {
  const std::string head = "vastaron-record 1\nseed 1\n";
  EXPECT_NO_THROW(parseRecording(head + "# " + std::string(kMaxRecordLine - 2, 'x') + "\n"));
  try {
    parseRecording(head + "# " + std::string(kMaxRecordLine, 'x') + "\n1 a\n");
    ADD_FAILURE() << "a line past the bound was read";
  } catch (const RecordError& e) {
    EXPECT_NE(std::string(e.what()).find("line 3: longer than 4096 bytes"), std::string::npos) << e.what();
  }
}

TEST(RecordFile, TheEndLineReadsBackAsWritten) {
  testing::TempDir dir("record-end");
  const RecordEnd end{123456, 0x0123456789abcdef, "round limit"};
  {
    KeyRecorder r(dir.file("game.rec"), 5);
    r.keyDelivered(7, "a");
    ASSERT_TRUE(r.finish(end)) << r.error();
  }
  EXPECT_EQ(readFile(dir.path / "game.rec"),
            "vastaron-record 1\nseed 5\n7 a\nend 123456 0123456789abcdef round limit\n");
  const Recording back = readRecording(dir.file("game.rec"));
  ASSERT_TRUE(back.end);
  EXPECT_EQ(*back.end, end);
  EXPECT_EQ(back.keys.size(), 1u);
  // Every state hashes the same each time, and a change changes the hash.
  GameState a, b;
  b.player[2].credits = 1;
  EXPECT_EQ(stateHash(a), stateHash(GameState{}));
  EXPECT_NE(stateHash(a), stateHash(b));
}

}  // namespace
}  // namespace vastaron
