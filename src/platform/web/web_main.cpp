// The game in a web page: the same start-up, play and restart loop as the
// desktop program, on the browser host. Every game the page plays is recorded
// (the page offers the record file for download), and a record file named in
// the page's address (?replay=URL) is played back first. The page's address
// can also join a game a program hosts (?join=HOST:PORT&code=CODE) or watch
// one (?watch=HOST:PORT&code=CODE).
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "flow/startup.h"
#include "platform/common/computer_keys.h"
#include "platform/common/key_journal.h"
#include "platform/common/key_sources.h"
#include "platform/common/program_loop.h"
#include "platform/common/read_file.h"
#include "platform/common/record_file.h"
#include "platform/net/net_protocol.h"
#include "platform/net/net_session.h"
#include "platform/web/browser_link.h"
#include "platform/web/web_host.h"
#include "screen/text_reader.h"
#include "state/game.h"
#include "state/save_records.h"

// Fetches the record file named by the page address's "replay" parameter, at
// most `limit` bytes of it. 0 when there is none; 1 with the file's bytes, or
// -1 with the reason it could not be had, in a buffer the caller frees.
// The JavaScript inside these blocks is not C++: the layout leaves it alone.
// clang-format off
EM_ASYNC_JS(int, web_fetch_replay, (int limit, char** text, int* length), {
  const address = new URLSearchParams(location.search).get('replay');
  if (!address) return 0;
  let bytes, status = 1;
  try {
    const response = await fetch(address);
    if (!response.ok) throw new Error('the server answered ' + response.status);
    const reader = response.body.getReader();
    const parts = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      size += value.length;
      if (size > limit) {
        reader.cancel();
        throw new Error('larger than ' + limit + ' bytes');
      }
      parts.push(value);
    }
    bytes = new Uint8Array(size);
    let at = 0;
    for (const part of parts) { bytes.set(part, at); at += part.length; }
  } catch (e) {
    bytes = new TextEncoder().encode(address + ': ' + (e.message || e));
    status = -1;
  }
  const p = _malloc(bytes.length + 1);
  HEAPU8.set(bytes, p);
  HEAPU8[p + bytes.length] = 0;
  HEAP32[text >> 2] = p;
  HEAP32[length >> 2] = bytes.length;
  return status;
});

// The computer's players from the page address's "computer" parameter (1, 2
// or both): a bit for each; its level from "computer-level" (1 for easy) and
// its pause between keys from "computer-delay" (milliseconds, -1 for none).
EM_JS(int, web_computer_players, (), {
  const v = new URLSearchParams(location.search).get('computer');
  return v === '1' ? 1 : v === '2' ? 2 : v === 'both' ? 3 : 0;
});
EM_JS(int, web_computer_easy, (), {
  return new URLSearchParams(location.search).get('computer-level') === 'easy' ? 1 : 0;
});
EM_JS(int, web_computer_delay, (), {
  const v = new URLSearchParams(location.search).get('computer-delay');
  const n = v === null ? -1 : Number(v);
  return Number.isInteger(n) && n >= 0 && n <= 60000 ? n : -1;
});

EM_JS(void, web_replay_news, (const char* state, const char* text), {
  if (Module.vastaronReplay) Module.vastaronReplay(UTF8ToString(state), UTF8ToString(text));
});

// The page address's parameter `name`, at most `limit` characters of it, in a
// buffer the caller frees; null when there is none.
EM_JS(char*, web_page_parameter, (const char* name, int limit), {
  const value = new URLSearchParams(location.search).get(UTF8ToString(name));
  if (value === null) return 0;
  const bytes = new TextEncoder().encode(value.slice(0, limit));
  const p = _malloc(bytes.length + 1);
  HEAPU8.set(bytes, p);
  HEAPU8[p + bytes.length] = 0;
  return p;
});

// How a network game goes, and a line to show: "joining"; "refused" (the
// address cannot be followed, or the host cannot be reached or refused: the
// page plays no game); "playing"; "failed" (the game stopped); "ended" (the
// other side has gone).
EM_JS(void, web_network_news, (const char* state, const char* text), {
  if (Module.vastaronNetwork) Module.vastaronNetwork(UTF8ToString(state), UTF8ToString(text));
});

// The seat's secret the page keeps for the game with `code` in the
// browser's storage, so a reloaded page comes back to its seat: the secret,
// at most 32 characters, in a buffer the caller frees, or null for none.
EM_JS(char*, web_kept_secret, (const char* code), {
  let value = null;
  try {
    value = localStorage.getItem('vastaron-seat-' + UTF8ToString(code));
  } catch (e) {
  }
  if (value === null) return 0;
  const bytes = new TextEncoder().encode(value.slice(0, 32));
  const p = _malloc(bytes.length + 1);
  HEAPU8.set(bytes, p);
  HEAPU8[p + bytes.length] = 0;
  return p;
});
EM_JS(void, web_keep_secret, (const char* code, const char* secret), {
  try {
    localStorage.setItem('vastaron-seat-' + UTF8ToString(code), UTF8ToString(secret));
  } catch (e) {
  }
});

// clang-format on

namespace {

constexpr const char* kSaveDirectory = "/save";
constexpr const char* kDataDirectory = "/data";
constexpr const char* kRecordPath = "/tmp/vastaron.rec";
// A fetched record file is held to the same bound as one read from a disk.
constexpr int kMaxReplayBytes = static_cast<int>(vastaron::kMaxKeyFileBytes);
// Longer than any address or code may be: what is longer is refused as it is.
constexpr int kMaxParameterLength = 300;
constexpr auto kWelcomeWait = std::chrono::seconds(30);

vastaron::Game* currentGame = nullptr;
std::string exported;    // keeps the text handed to the page alive
std::string finalState;  // the saved-game form of the state the last game ended in

// The recording named in the page's address; none without one. A recording
// that cannot be fetched or read is reported to the page, and the result is
// false: the page then plays no game.
bool fetchReplay(std::optional<vastaron::Recording>& replay) {
  char* data = nullptr;
  int length = 0;
  const int status = web_fetch_replay(kMaxReplayBytes, &data, &length);
  if (status == 0) return true;
  const std::string text(data, static_cast<std::size_t>(length));
  std::free(data);
  if (status < 0) {
    web_replay_news("failed", text.c_str());
    return false;
  }
  try {
    replay = vastaron::parseRecording(text);
    return true;
  } catch (const vastaron::RecordError& e) {
    web_replay_news("failed", e.what());
    return false;
  }
}

std::optional<std::string> pageParameter(const char* name) {
  char* value = web_page_parameter(name, kMaxParameterLength);
  if (!value) return std::nullopt;
  std::string text(value);
  std::free(value);
  return text;
}

// The network game the page's address asks for: none, or where and how it
// joins. False, with what is wrong, for an address that cannot be followed.
struct PageJoin {
  vastaron::net::Side side = vastaron::net::Side::joiner;
  std::string address, host, code;
  std::uint16_t port = vastaron::net::kDefaultPort;
};

bool readPageJoin(std::optional<PageJoin>& join, std::string& problem) {
  using namespace vastaron::net;
  const auto joinAt = pageParameter("join"), watchAt = pageParameter("watch"), code = pageParameter("code");
  if (!joinAt && !watchAt) return true;
  if (joinAt && watchAt) {
    problem = "the page's address asks both to join (?join=) and to watch (?watch=); give one";
    return false;
  }
  if (pageParameter("replay")) {
    problem = "a replay (?replay=) cannot be played in a network game";
    return false;
  }
  PageJoin j;
  j.side = joinAt ? Side::joiner : Side::watcher;
  j.address = joinAt ? *joinAt : *watchAt;
  const char* what = joinAt ? "?join=" : "?watch=";
  if (!parseAddress(j.address, j.host, j.port)) {
    problem = std::string(what) + " needs HOST or HOST:PORT, not '" + j.address + "'";
    return false;
  }
  if (!code || !validCode(*code)) {
    problem = std::string(what) + " needs &code=, the game code the host shows (1 to 16 letters and digits)";
    return false;
  }
  j.code = normalCode(*code);
  join = std::move(j);
  return true;
}

// The page's side of a network game: the browser's WebSocket and the
// session on it. What the session says goes to the browser's console and the
// page's bar; its state also goes into the page's title.
struct PageNetwork {
  PageNetwork(const PageJoin& join, vastaron::StatusWatch& status)
      : link(join.host, join.port), session(link, settings(join), [](const std::string& line) {
          std::puts(line.c_str());
          web_network_news("playing", line.c_str());
        }) {
    session.setStatus([&status](const std::string& text) { status.setNote(text); });
  }
  static vastaron::net::SessionSettings settings(const PageJoin& join) {
    vastaron::net::SessionSettings s;
    s.side = join.side;
    s.code = join.code;
    s.recordDirectory = "/tmp";
    if (join.side == vastaron::net::Side::joiner) {
      if (char* kept = web_kept_secret(join.code.c_str())) {
        if (vastaron::net::validSecret(kept)) s.secret = kept;
        std::free(kept);
      }
      s.keepSecret = [code = join.code](const std::string& secret) { web_keep_secret(code.c_str(), secret.c_str()); };
    }
    return s;
  }
  vastaron::net::BrowserLink link;
  vastaron::net::NetSession session;
};

// What the other machine is told when the page's game ends.
const char* endReason(vastaron::ProgramEnd::Reason reason) {
  using Reason = vastaron::ProgramEnd::Reason;
  switch (reason) {
    case Reason::Quit: return "quit";
    case Reason::GameOver: return "game over";
    case Reason::WindowClosed: return "the page was closed";
    case Reason::ScriptEnded: return "ended";
  }
  return "ended";
}

}  // namespace

// Read-outs for the page's own tests, for a player reporting a bug, and the
// record file the page offers for download.
extern "C" {
EMSCRIPTEN_KEEPALIVE const char* vastaron_screen_text() {
  exported = currentGame ? vastaron::pageText(currentGame->screen.visiblePage()) : std::string();
  return exported.c_str();
}

// After the game has ended, the state it ended in.
EMSCRIPTEN_KEEPALIVE const char* vastaron_state_text() {
  exported = currentGame ? vastaron::persistentStateText(currentGame->state) : finalState;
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

// The page's run; `started` is set once a game is about to start.
int runPage(bool& started) {
  using namespace vastaron;
  std::optional<PageJoin> join;
  std::string problem;
  if (!readPageJoin(join, problem)) {
    web_network_news("refused", problem.c_str());
    return 0;
  }
  std::optional<Recording> replay;
  if (!join && !fetchReplay(replay)) return 0;
  mountSaveStorage(kSaveDirectory);
  StatusWatch status;
  std::optional<PageNetwork> network;
  if (join) {
    web_network_news("joining", ((join->side == net::Side::joiner ? "Joining the game at " : "Reaching the game at ") +
                                 join->address + "...")
                                    .c_str());
    network.emplace(*join, status);
    if (!network->session.awaitWelcome(kWelcomeWait, problem)) {
      network->link.stopReconnecting();
      web_network_news("refused", (join->address + ": " + problem).c_str());
      return 0;
    }
  }
  const std::uint64_t seed = network ? network->session.seed() : replay ? replay->seed : seedFromTimeOfDay();

  Screen screen;
  KeyJournal journal;
  std::optional<ReplaySource> replayKeys;
  if (replay) {
    replayKeys.emplace(std::move(replay->keys));
    replayKeys->whenFinished([] { web_replay_news("finished", ""); });
    journal.addSource(*replayKeys);
    web_replay_news("playing", "");
  }
  // The page's recording goes on past a replay's end, so a game taken over
  // from a replay can be downloaded whole.
  std::unique_ptr<KeyRecorder> recorder;
  try {
    recorder = std::make_unique<KeyRecorder>(kRecordPath, seed);
    journal.addListener(*recorder);
  } catch (const RecordError& e) {
    std::fprintf(stderr, "vastaron: the game is not recorded: %s\n", e.what());
  }
  showPageIcon(std::string(kDataDirectory) + "/VASTARON.DAT");
  // The computer, always there for F2; ?computer=2 and the like give it its
  // players from the start. Not in a replay, which holds its keys, nor in a
  // network game, whose keys must be the same on both sides.
  const int players = web_computer_players();
  const int delay = web_computer_delay();
  ComputerSettings settings{(players & 1) != 0, (players & 2) != 0,
                            web_computer_easy() ? opponent::Level::Easy : opponent::Level::Normal,
                            delay >= 0 ? delay : kDefaultComputerDelayMs};
  ComputerKeys computer(settings, screen);
  if (!replayKeys && !network) journal.addSource(computer);
  WebHost host(journal, status, kSaveDirectory);
  if (!network) host.onF2([&computer] { computer.togglePlayerOnTurn(); });
  host.whileComputerPlays([&computer] { return computer.answersNow(); });
  followComputer(status, computer);
  screen.setHost(&host);
  screen.setDirectory(kSaveDirectory);
  if (network) {
    network->session.setIdle([&host] { host.waitOneFrame(); });
    network->session.attach(journal);
  }
  ProgramFunction program = [&computer](Game& game) {
    currentGame = &game;
    computer.attach(&game);
    runProgram(game);
  };
  if (network) program = network->session.wrap(std::move(program));
  // The same start-up, play and restart loop as the desktop program; the
  // page's read-outs follow the game that is running. A failure is reported
  // on the browser's console (through stdio: the iostreams would add a third
  // to the page's size), and the page is told the game ended either way.
  const GamePaths paths{kSaveDirectory, kDataDirectory};
  const char* ended = "failed";
  int result = kExitFailure;
  started = true;
  try {
    const ProgramOutcome outcome = runGames(screen, paths, seed, followedBy(status, program));
    finalState = persistentStateText(outcome.finalState);
    ended = endReason(outcome.reason);
    result = kExitOk;
  } catch (const net::Disagreement& e) {
    std::fprintf(stderr, "vastaron: %s\n", e.what());
    web_network_news("failed",
                     "The game stopped: this page and the host no longer agree about it. For a bug report, "
                     "download the record of this game.");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vastaron: error: %s\n", failureText(e));
    if (network) web_network_news("failed", (std::string("The game stopped: ") + failureText(e)).c_str());
  } catch (...) {
    std::fprintf(stderr, "vastaron: error: unexpected exception\n");
  }
  currentGame = nullptr;
  computer.attach(nullptr);
  if (network) {
    network->link.stopReconnecting();
    network->session.finish(ended);
    if (network->session.peerLeft())
      web_network_news("ended",
                       join->side == net::Side::joiner ? "The host has left the game." : "The game's host has gone.");
    network.reset();
  }
  if (replayKeys && replayKeys->keysLeft() > 0)
    std::fprintf(stderr, "vastaron: the game ended with %zu recorded keys not played\n", replayKeys->keysLeft());
  if (recorder && !recorder->finish())
    std::fprintf(stderr, "vastaron: the record file: %s\n", recorder->error().c_str());
  screen.setHost(nullptr);
  return result;
}

}  // namespace

// Whatever escapes the run (memory that ran out included) ends it with a
// message on the console and status 1, and the page is told the game ended.
int main() {
  using vastaron::failureText;
  bool started = false;
  int result = vastaron::kExitFailure;
  try {
    result = runPage(started);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vastaron: error: %s\n", failureText(e));
  } catch (...) {
    std::fprintf(stderr, "vastaron: error: unexpected exception\n");
  }
  currentGame = nullptr;
  if (started || result != vastaron::kExitOk)
    EM_ASM({
      if (Module.vastaronEnded) Module.vastaronEnded();
    });
  return result;
}
