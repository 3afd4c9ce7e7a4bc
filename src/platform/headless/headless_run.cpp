// The headless run.
#include "platform/headless/headless_run.h"

#include <exception>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "platform/common/key_journal.h"
#include "platform/common/key_script.h"
#include "platform/common/key_sources.h"
#include "platform/common/read_file.h"
#include "platform/common/run_outputs.h"
#include "platform/headless/headless_host.h"

namespace vastaron {
namespace {

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string readScriptFile(const std::string& path) {
  std::string text, problem;
  if (!readWholeFile(path, text, problem)) throw UsageError("--keys-file " + path + ": " + problem);
  return text;
}

std::vector<ScriptStep> loadScript(const HeadlessSettings& s) {
  try {
    if (s.keysFile) return parseKeyScript(readScriptFile(*s.keysFile), true);
    if (s.keys) return parseKeyScript(*s.keys, false);
    return {};
  } catch (const std::invalid_argument& e) {
    throw UsageError(e.what());
  }
}

}  // namespace

const char* endedLine(ProgramEnd::Reason reason) {
  switch (reason) {
    case ProgramEnd::Reason::ScriptEnded: return "ended: script";
    case ProgramEnd::Reason::Quit: return "ended: quit";
    case ProgramEnd::Reason::GameOver: return "ended: game over";
    case ProgramEnd::Reason::WindowClosed: return "ended: window closed";
  }
  return "ended: ?";
}

namespace {

int runHeadlessUnguarded(const HeadlessSettings& settings, const ProgramFunction& program, std::ostream& out,
                         std::ostream& err) {
  std::vector<ScriptStep> script;
  NetworkPlay* network = settings.network;
  const std::uint64_t seed = network ? network->seed() : settings.replay ? settings.replay->seed : settings.seed;
  try {
    script = loadScript(settings);
  } catch (const UsageError& e) {
    err << "vastaron: " << e.what() << "\n";
    return kExitUsage;
  }
  std::unique_ptr<KeyRecorder> recorder;
  if (!makeOutputDirectory(settings.outDirectory, err) || !startRecording(settings.recordFile, seed, recorder, err))
    return kExitUsage;

  auto screen = std::make_unique<Screen>();
  KeyJournal journal;
  int snapshots = 0;
  KeyScriptSource scriptKeys(std::move(script), [&] { writeSnapshot(*screen, settings.outDirectory, ++snapshots); });
  std::optional<ReplaySource> replayKeys;
  std::optional<ComputerKeys> computer;
  if (settings.replay) {
    replayKeys.emplace(settings.replay->keys);
    journal.addSource(*replayKeys);
  } else if (network) {
    network->attach(journal, &scriptKeys);
  } else if (settings.computer) {
    // The computer types for its players, the script for the others.
    ComputerSettings headless = *settings.computer;
    headless.delayMs = 0;  // headless never waits
    computer.emplace(headless, *screen, &scriptKeys);
    journal.addSource(*computer);
  } else {
    journal.addSource(scriptKeys);
  }
  if (recorder) journal.addListener(*recorder);
  HeadlessHost host(journal);
  screen->setHost(&host);
  screen->setDirectory(settings.gameDirectory);
  const GamePaths paths{settings.gameDirectory, settings.dataDirectory};

  ProgramOutcome outcome;
  const ProgramFunction played = [&](Game& g) {
    if (computer) computer->attach(&g);
    program(g);
  };
  bool failed = !runGamesReporting(*screen, paths, seed, network ? network->wrap(played) : played, outcome, err);
  if (computer) computer->attach(nullptr);
  if (network) network->finish(failed ? "failed" : endedLine(outcome.reason));

  if (!failed && replayKeys && replayKeys->keysLeft() > 0) {
    err << "vastaron: the game ended with " << replayKeys->keysLeft()
        << " recorded keys not played; the replay went another way than the recorded run\n";
    failed = true;
  }
  if (!finishRecording(recorder.get(), err)) failed = true;
  try {
    writeRunOutputs(settings.outDirectory, screen->visiblePage(), host.tones(), outcome.finalState);
  } catch (const std::exception& e) {
    err << "vastaron: " << e.what() << "\n";
    return kExitFailure;
  }
  if (failed) return kExitFailure;
  out << (network && network->peerLeft() ? "ended: peer left" : endedLine(outcome.reason)) << "\n";
  out.flush();
  return kExitOk;
}

}  // namespace

int runHeadless(const HeadlessSettings& settings, const ProgramFunction& program, std::ostream& out,
                std::ostream& err) {
  return runGuarded(err, [&] { return runHeadlessUnguarded(settings, program, out, err); });
}

}  // namespace vastaron
