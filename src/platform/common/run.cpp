// A run put together from its plan.
#include "platform/common/run.h"

#include <exception>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <system_error>

#include "platform/common/key_script.h"

namespace vastaron {
namespace {

// The output directory and its parents; false when it cannot be made.
bool makeOutputDirectory(const std::string& directory) {
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  return std::filesystem::is_directory(directory, ec);
}

}  // namespace

void RoundLimit::attach(const Game* game) {
  game_ = game;
  lastPlayer_ = 0;
  rounds_ = 0;
}

// A round begins when player 1's turn does: the player on turn becomes 1.
// Polls come only at key waits, and every turn of a player with a StarPort
// waits at least in its shipyard.
void RoundLimit::keysAt(const JournalPoll&, std::vector<std::string>&) {
  if (!game_) return;
  const int player = game_->state.currentPlayer;
  if (player == 1 && lastPlayer_ != 1) ++rounds_;
  lastPlayer_ = player;
  if (rounds_ > limit_ && (!applies_ || applies_())) throw ProgramEnd{ProgramEnd::Reason::RoundLimit};
}

RunTeller tellerOn(std::ostream& err) {
  return [&err](const std::string& line) { err << line << "\n"; };
}

Run::Run(const RunPlan& plan, Screen& screen, RunTeller tell, RunFileWriters files)
    : plan_(plan), screen_(screen), tell_(std::move(tell)), files_(files) {
  computer_ = std::make_unique<ComputerKeys>(plan_.computer, screen_);
}

Run::~Run() = default;

KeyScriptReader Run::openScript() const {
  return plan_.keysFile ? KeyScriptReader::fromFile(*plan_.keysFile) : KeyScriptReader(plan_.keys.value_or(""));
}

// Both inputs are read through once first, so that one that is not right is
// refused before the game starts; the game then reads them again as it goes.
bool Run::loadScript() {
  if (!plan_.keys && !plan_.keysFile) return true;
  try {
    KeyScriptReader whole = openScript();
    checkKeyScript(whole);
    script_.emplace(openScript(), [this] { writeSnapshot(); });
  } catch (const std::invalid_argument& e) {
    tell_(std::string("vastaron: ") + e.what());
    return false;
  }
  return true;
}

bool Run::loadReplay() {
  if (!plan_.replayFile && !plan_.replayText) return true;
  try {
    if (plan_.replayFile)
      checkRecordFile(*plan_.replayFile);
    else
      checkRecordText(*plan_.replayText);
    RecordReader record =
        plan_.replayFile ? RecordReader::fromFile(*plan_.replayFile) : RecordReader(std::move(*plan_.replayText));
    replaySeed_ = record.seed();
    replay_.emplace(std::move(record));
    replayEnd_.emplace(*replay_, plan_.replayEndsRun);
  } catch (const RecordError& e) {
    tell_(std::string("vastaron: --replay ") + e.what());
    return false;
  }
  return true;
}

bool Run::startRecord() {
  if (!plan_.recordFile) return true;
  try {
    recorder_ = std::make_unique<KeyRecorder>(*plan_.recordFile, seed());
    return true;
  } catch (const RecordError& e) {
    if (plan_.recordMayFail) {
      tell_(std::string("vastaron: the game is not recorded: ") + e.what());
      return true;
    }
    tell_(std::string("vastaron: --record ") + e.what());
    return false;
  }
}

bool Run::open() {
  if (!loadScript() || !loadReplay()) return false;
  if (plan_.outDirectory && !makeOutputDirectory(*plan_.outDirectory)) {
    tell_("vastaron: --out " + *plan_.outDirectory + ": not a directory that can be made");
    return false;
  }
  if (!startRecord()) return false;
  assembleSources();
  return true;
}

// The round count first, so that the run ends before any key of the round
// after the last; then the one source of keys the plan names.
void Run::assembleSources() {
  if (plan_.roundLimit) {
    std::function<bool()> applies;
    if (plan_.roundLimitOnlyForComputers)
      applies = [this] { return computer_->opponent().plays(1) && computer_->opponent().plays(2); };
    rounds_.emplace(*plan_.roundLimit, std::move(applies));
    journal_.addSource(*rounds_);
  }
  KeySource* person = script_ ? &*script_ : nullptr;
  const bool computerPlays = plan_.computer.playsOne || plan_.computer.playsTwo;
  if (replay_) {
    journal_.addSource(*replay_);
    journal_.addSource(*replayEnd_);
  } else if (plan_.network) {
    // Joins the journal in play(), once the host has told it how to wait.
  } else if (computerPlays || plan_.computerOnCall) {
    // The computer types for its players, the script (if any) for the others.
    computer_ = std::make_unique<ComputerKeys>(plan_.computer, screen_, person);
    journal_.addSource(*computer_);
    computerInJournal_ = true;
  } else if (person) {
    journal_.addSource(*person);
  }
  if (recorder_) journal_.addListener(*recorder_);
}

std::uint64_t Run::seed() const {
  if (plan_.network) return plan_.network->seed();
  if (replay_) return replaySeed_;
  return plan_.seed;
}

void Run::whenReplayFinished(std::function<void()> call) {
  if (replay_) replay_->whenFinished(std::move(call));
}

void Run::writeSnapshot() {
  if (plan_.outDirectory && files_.snapshot) files_.snapshot(screen_, *plan_.outDirectory, ++snapshots_);
}

ProgramFunction Run::followed(const ProgramFunction& program) {
  ProgramFunction played = [this, program](Game& g) {
    struct Detach {
      Run& run;
      ~Detach() {
        run.computer_->attach(nullptr);
        if (run.rounds_) run.rounds_->attach(nullptr);
        if (run.replayEnd_) run.replayEnd_->attach(nullptr);
      }
    } detach{*this};
    computer_->attach(&g);
    if (rounds_) rounds_->attach(&g);
    if (replayEnd_) replayEnd_->attach(&g);
    program(g);
  };
  return plan_.network ? plan_.network->wrap(std::move(played)) : played;
}

RunEnd Run::play(const ProgramFunction& program) {
  // The network game is the journal's last source.
  if (plan_.network) plan_.network->attach(journal_, script_ ? &*script_ : nullptr);
  const GamePaths paths{plan_.gameDirectory, plan_.dataDirectory};
  try {
    outcome_ = runGames(screen_, paths, seed(), followed(program));
  } catch (const std::exception& e) {
    tell_(std::string("vastaron: error: ") + failureText(e));
    return RunEnd::Failed;
  } catch (...) {
    tell_("vastaron: error: unexpected exception");
    return RunEnd::Failed;
  }
  if (!outcome_.ended) {
    tell_("vastaron: the game returned without ending");
    return RunEnd::Failed;
  }
  if (plan_.network && plan_.network->peerLeft()) return RunEnd::PeerLeft;
  if (replayEnd_ && replayEnd_->stoppedThere()) return replayEnd_->recordedEnd();
  return runEndOf(outcome_.reason);
}

// A replay that ended where its record does, in the same state, with every
// key played; otherwise it went another way.
RunEnd Run::checkReplay(RunEnd end) {
  if (!replay_ || exitStatusOf(end) != kExitOk) return end;
  const std::string why = replayEnd_->check(end, journal_.current().number, outcome_.finalState);
  if (!why.empty()) {
    tell_("vastaron: " + why);
    return RunEnd::ReplayDiverged;
  }
  if (const std::size_t left = replay_->countKeysLeft(); left > 0) {
    tell_("vastaron: the game ended with " + std::to_string(left) +
          " recorded keys not played; the replay went another way than the recorded run");
    return RunEnd::ReplayDiverged;
  }
  return end;
}

RunEnd Run::finish(RunEnd end, const std::vector<Tone>& tones) {
  if (plan_.network) plan_.network->finish(endedLine(end));
  end = checkReplay(end);
  if (recorder_) {
    std::optional<RecordEnd> last;
    if (exitStatusOf(end) == kExitOk)
      last = RecordEnd{journal_.current().number, stateHash(outcome_.finalState), runEndInfo(end).word};
    if (!recorder_->finish(last)) {
      tell_((plan_.recordMayFail ? "vastaron: the record file: " : "vastaron: --record ") + recorder_->error());
      if (!plan_.recordMayFail && exitStatusOf(end) == kExitOk) end = RunEnd::Failed;
    }
  }
  if (plan_.outDirectory && files_.outputs) {
    try {
      files_.outputs(*plan_.outDirectory, screen_.visiblePage(), tones, outcome_.finalState);
    } catch (const std::exception& e) {
      tell_(std::string("vastaron: ") + e.what());
      end = RunEnd::Failed;
    }
  }
  return end;
}

int reportRunEnd(RunEnd end, std::ostream* out) {
  if (out && exitStatusOf(end) == kExitOk) {
    *out << endedLine(end) << "\n";
    out->flush();
  }
  return exitStatusOf(end);
}

}  // namespace vastaron
