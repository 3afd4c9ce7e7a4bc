// The game in a web page: the same start-up, play and restart loop as the
// desktop program, on the browser host. Every game the page plays is recorded
// (the page offers the record file for download), and a record file named in
// the page's address (?replay=URL) is played back first.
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
#include "state/game.h"
#include "state/save_records.h"
#include "platform/common/key_journal.h"
#include "platform/common/key_sources.h"
#include "platform/common/program_loop.h"
#include "platform/common/record_file.h"
#include "platform/web/web_host.h"
#include "screen/text_reader.h"
#include "state/game.h"
#include "state/save_records.h"

// Fetches the record file named by the page address's "replay" parameter, at
// most `limit` bytes of it. 0 when there is none; 1 with the file's bytes, or
// -1 with the reason it could not be had, in a buffer the caller frees.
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

namespace {

constexpr const char* kSaveDirectory = "/save";
constexpr const char* kDataDirectory = "/data";
constexpr const char* kRecordPath = "/tmp/vastaron.rec";
constexpr int kMaxReplayBytes = 16 << 20;

vastaron::Game* currentGame = nullptr;
std::string exported;  // keeps the text handed to the page alive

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

}  // namespace

// Read-outs for the page's own tests, for a player reporting a bug, and the
// record file the page offers for download.
extern "C" {
EMSCRIPTEN_KEEPALIVE const char* vastaron_screen_text() {
  exported = currentGame ? vastaron::pageText(currentGame->screen.visiblePage()) : std::string();
  return exported.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* vastaron_state_text() {
  exported = currentGame ? vastaron::persistentStateText(currentGame->state) : std::string();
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

int main() {
  using namespace vastaron;
  std::optional<Recording> replay;
  if (!fetchReplay(replay)) return 0;
  mountSaveStorage(kSaveDirectory);
  const std::uint64_t seed = replay ? replay->seed : seedFromTimeOfDay();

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
  StatusWatch status;
  // The computer, always there for F2; ?computer=2 and the like give it its
  // players from the start.
  const int players = web_computer_players();
  const int delay = web_computer_delay();
  ComputerSettings settings{(players & 1) != 0, (players & 2) != 0,
                            web_computer_easy() ? opponent::Level::Easy : opponent::Level::Normal,
                            delay >= 0 ? delay : kDefaultComputerDelayMs};
  ComputerKeys computer(settings, screen);
  static ComputerKeys* computerOfPage = &computer;
  if (!replayKeys) journal.addSource(computer);
  WebHost host(journal, status, kSaveDirectory);
  host.onF2([&computer] { computer.togglePlayerOnTurn(); });
  host.whileComputerPlays([&computer] { return computer.answersNow(); });
  status.computerSays([&computer] { return computer.whoPlays(); });
  screen.setHost(&host);
  screen.setDirectory(kSaveDirectory);
  // The same start-up, play and restart loop as the desktop program; the
  // page's read-outs follow the game that is running. A failure is reported
  // on the browser's console (through stdio: the iostreams would add a third
  // to the page's size), and the page is told the game ended either way.
  const GamePaths paths{kSaveDirectory, kDataDirectory};
  try {
    runGames(screen, paths, seed, followedBy(status, [](Game& game) {
               currentGame = &game;
               computerOfPage->attach(&game);
               runProgram(game);
             }));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vastaron: error: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "vastaron: error: unexpected exception\n");
  }
  currentGame = nullptr;
  computer.attach(nullptr);
  if (replayKeys && replayKeys->keysLeft() > 0)
    std::fprintf(stderr, "vastaron: the game ended with %zu recorded keys not played\n", replayKeys->keysLeft());
  if (recorder && !recorder->finish())
    std::fprintf(stderr, "vastaron: the record file: %s\n", recorder->error().c_str());
  screen.setHost(nullptr);
  EM_ASM({ if (Module.vastaronEnded) Module.vastaronEnded(); });
  return 0;
}
