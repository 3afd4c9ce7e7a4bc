// The game in a web page: the same start-up, play and restart loop as the
// desktop program, on the browser host. Every game the page plays is recorded
// (the page offers the record file for download), and a record file named in
// the page's address (?replay=URL) is played back first. The page's address
// can also join a game a program hosts (?join=HOST:PORT&code=CODE) or watch
// one (?watch=HOST:PORT&code=CODE).
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "flow/startup.h"
#include "platform/common/program_loop.h"
#include "platform/common/run.h"
#include "platform/net/net_session.h"
#include "platform/web/page_address.h"
#include "platform/web/page_network.h"
#include "platform/web/web_host.h"
#include "screen/text_reader.h"
#include "state/game.h"
#include "state/save_records.h"

namespace {

using namespace vastaron;
using web::networkNews;
using web::replayNews;

constexpr const char* kSaveDirectory = "/save";
constexpr const char* kDataDirectory = "/data";
constexpr const char* kRecordPath = "/tmp/vastaron.rec";
constexpr auto kWelcomeWait = std::chrono::seconds(30);

Game* currentGame = nullptr;
std::string exported;    // keeps the text handed to the page alive
std::string finalState;  // the saved-game form of the state the last game ended in

}  // namespace

// Read-outs for the page's own tests, for a player reporting a bug, and the
// record file the page offers for download.
extern "C" {
EMSCRIPTEN_KEEPALIVE const char* vastaron_screen_text() {
  exported = currentGame ? pageText(currentGame->screen.visiblePage()) : std::string();
  return exported.c_str();
}

// After the game has ended, the state it ended in.
EMSCRIPTEN_KEEPALIVE const char* vastaron_state_text() {
  exported = currentGame ? persistentStateText(currentGame->state) : finalState;
  return exported.c_str();
}

// Read with stdio: the file streams would add a third to the page's size.
EMSCRIPTEN_KEEPALIVE const char* vastaron_record_text() {
  exported.clear();
  if (std::FILE* f = std::fopen(kRecordPath, "rb")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) exported.append(buffer, n);
    std::fclose(f);
  }
  return exported.c_str();
}
}

namespace {

// Told on the browser's console, through stdio: the iostreams would add a
// third to the page's size.
void tellConsole(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

// The network game the address asks for, joined; false when the host cannot
// be reached or refused.
bool joinNetwork(const web::PageJoin& join, std::optional<web::PageNetwork>& network, StatusWatch& status,
                 std::string& problem) {
  networkNews("joining", (join.side == net::Side::joiner ? "Joining the game at " : "Reaching the game at ") +
                             join.address + "...");
  network.emplace(join, status);
  if (network->join(kWelcomeWait, problem)) return true;
  problem = join.address + ": " + problem;
  return false;
}

// The page's run: every game recorded, a replay played first, the computer
// on call for F2, the address's network game.
RunPlan pagePlan(const std::optional<std::string>& replay, NetworkPlay* network) {
  RunPlan plan;
  plan.seed = seedFromTimeOfDay();
  plan.gameDirectory = kSaveDirectory;
  plan.dataDirectory = kDataDirectory;
  plan.replayText = replay;
  plan.computer = web::pageComputer();
  plan.computerOnCall = true;
  // Two computers that never meet would play for ever, as on the desktop.
  if (plan.computer.playsOne && plan.computer.playsTwo) {
    plan.roundLimit = kComputerOnlyRounds;
    plan.roundLimitOnlyForComputers = true;
  }
  plan.network = network;
  // The page's recording goes on past a replay's end, so a game taken over
  // from a replay can be downloaded whole.
  plan.recordFile = kRecordPath;
  plan.recordMayFail = true;
  return plan;
}

// What the page is told when a network game stops: the two sides no longer
// agree, the game failed, or the other side has gone.
struct NetworkTrouble {
  bool disagreed = false;
  std::string failure;
};

void tellNetworkEnd(const NetworkTrouble& trouble, const web::PageNetwork& network, bool joiner) {
  if (trouble.disagreed)
    networkNews("failed",
                "The game stopped: this page and the host no longer agree about it. For a bug report, "
                "download the record of this game.");
  else if (!trouble.failure.empty())
    networkNews("failed", "The game stopped: " + trouble.failure);
  if (network.peerLeft()) networkNews("ended", joiner ? "The host has left the game." : "The game's host has gone.");
}

// Plays the run on the browser host; `started` is set once a game is about
// to start.
RunEnd playOnPage(Run& run, StatusWatch& status, NetworkTrouble& trouble, bool& started) {
  Screen& screen = *run.screen();
  WebHost host(run.journal(), status, kSaveDirectory);
  ComputerKeys& computer = run.computer();
  if (run.computerOnCall()) host.onF2([&computer] { computer.togglePlayerOnTurn(); });
  host.whileComputerPlays([&computer] { return computer.answersNow(); });
  followComputer(status, computer);
  screen.setHost(&host);
  screen.setDirectory(kSaveDirectory);
  if (NetworkPlay* network = run.network()) network->setIdle([&host] { host.waitOneFrame(); });
  // The page's read-outs follow the game that is running.
  const ProgramFunction program = [&trouble](Game& game) {
    currentGame = &game;
    try {
      runProgram(game);
    } catch (const net::Disagreement&) {
      trouble.disagreed = true;
      throw;
    } catch (const std::exception& e) {
      trouble.failure = failureText(e);
      throw;
    }
  };
  started = true;
  RunEnd end = run.play(followedBy(status, program));
  currentGame = nullptr;
  if (exitStatusOf(end) == kExitOk) finalState = persistentStateText(run.finalState());
  end = run.finish(end, {});
  screen.setHost(nullptr);
  return end;
}

int runPage(bool& started) {
  StatusWatch status;
  std::optional<web::PageNetwork> network;
  std::string problem;
  std::optional<web::PageJoin> join;
  if (!web::readPageJoin(join, problem)) {
    networkNews("refused", problem);
    return kExitOk;
  }
  std::optional<std::string> replay;
  if (!join && !web::fetchReplay(replay)) return kExitOk;
  mountSaveStorage(kSaveDirectory);
  if (join && !joinNetwork(*join, network, status, problem)) {
    networkNews("refused", problem);
    return kExitOk;
  }
  Screen screen;
  Run run(pagePlan(replay, network ? &*network : nullptr), screen, tellConsole, RunFileWriters{});
  if (!run.open()) return kExitUsage;
  run.whenReplayFinished([] { replayNews("finished", ""); });
  if (run.replaying()) replayNews("playing", "");
  showPageIcon(std::string(kDataDirectory) + "/VASTARON.DAT");
  NetworkTrouble trouble;
  const RunEnd end = playOnPage(run, status, trouble, started);
  if (network) tellNetworkEnd(trouble, *network, network->joiner());
  return exitStatusOf(end);
}

}  // namespace

// Whatever escapes the run (memory that ran out included) ends it with a
// message on the console and status 1, and the page is told the game ended.
int main() {
  bool started = false;
  int result = kExitFailure;
  try {
    result = runPage(started);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vastaron: error: %s\n", failureText(e));
  } catch (...) {
    std::fprintf(stderr, "vastaron: error: unexpected exception\n");
  }
  currentGame = nullptr;
  if (started || result != kExitOk)
    EM_ASM({
      if (Module.vastaronEnded) Module.vastaronEnded();
    });
  return result;
}
