// What the page's address asks for, and the news the page is told.
#include "platform/web/page_address.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/common/read_file.h"
#include "platform/common/record_file.h"

// The script parts are kept out of the C++ layout: they are JavaScript.
// clang-format off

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
      const {done, value} = await reader.read();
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
    for (const part of parts) {
      bytes.set(part, at);
      at += part.length;
    }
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
// or both): a bit for each; its level from "computer-level" (1 for easy, 2 for hard) and
// its pause between keys from "computer-delay" (milliseconds, -1 for none).
EM_JS(int, web_computer_players, (), {
  const v = new URLSearchParams(location.search).get('computer');
  return v === '1' ? 1 : v === '2' ? 2 : v === 'both' ? 3 : 0;
});
EM_JS(int, web_computer_level, (), {
  const v = new URLSearchParams(location.search).get('computer-level');
  return v === 'easy' ? 1 : v === 'hard' ? 2 : 0;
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

namespace vastaron::web {
namespace {

// A fetched record file is held to the same bound as one read from a disk.
constexpr int kMaxReplayBytes = static_cast<int>(kMaxKeyFileBytes);
// Longer than any address or code may be: what is longer is refused as it is.
constexpr int kMaxParameterLength = 300;

std::optional<std::string> pageParameter(const char* name) {
  char* value = web_page_parameter(name, kMaxParameterLength);
  if (!value) return std::nullopt;
  std::string text(value);
  std::free(value);
  return text;
}

}  // namespace

void replayNews(const char* state, const std::string& text) { web_replay_news(state, text.c_str()); }

std::optional<std::string> keptSecret(const std::string& code) {
  char* kept = web_kept_secret(code.c_str());
  if (!kept) return std::nullopt;
  std::string secret(kept);
  std::free(kept);
  return secret;
}

void keepSecret(const std::string& code, const std::string& secret) { web_keep_secret(code.c_str(), secret.c_str()); }

void networkNews(const char* state, const std::string& text) { web_network_news(state, text.c_str()); }

bool readPageJoin(std::optional<PageJoin>& join, std::string& problem) {
  using namespace net;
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

bool fetchReplay(std::optional<std::string>& replay) {
  char* data = nullptr;
  int length = 0;
  const int status = web_fetch_replay(kMaxReplayBytes, &data, &length);
  if (status == 0) return true;
  std::string text(data, static_cast<std::size_t>(length));
  std::free(data);
  if (status < 0) {
    replayNews("failed", text);
    return false;
  }
  try {
    checkRecordText(text);
  } catch (const RecordError& e) {
    replayNews("failed", e.what());
    return false;
  }
  replay = std::move(text);
  return true;
}

static opponent::Level pageLevel(int code) {
  if (code == 1) return opponent::Level::Easy;
  if (code == 2) return opponent::Level::Hard;
  return opponent::Level::Normal;
}

ComputerSettings pageComputer() {
  const int players = web_computer_players();
  const int delay = web_computer_delay();
  return ComputerSettings{(players & 1) != 0, (players & 2) != 0, pageLevel(web_computer_level()),
                          delay >= 0 ? delay : kDefaultComputerDelayMs};
}

}  // namespace vastaron::web
