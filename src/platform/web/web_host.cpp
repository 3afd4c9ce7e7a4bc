#include "platform/web/web_host.h"

#include <emscripten.h>
#include <sys/stat.h>

#include "platform/common/icon.h"
#include "platform/common/key_bar.h"
#include "platform/common/key_sources.h"
#include "screen/program_end.h"
#include "screen/screen.h"
#include "state/save_records.h"

// ---- the page side ------------------------------------------------------------
// The page's script (web/vastaron-page.js) keeps a queue of key codes in
// Module.vastaronKeys: a number 1-255 for an ordinary key, 256 + scan code for an
// extended key.

// The JavaScript inside these blocks is not C++: the layout leaves it alone.
// clang-format off
EM_JS(int, web_next_key, (), {
  const q = Module.vastaronKeys;
  return (q && q.length) ? q.shift() : -1;
});

// Waits for a key press or the given time, whichever comes first, so a waiting
// page costs next to nothing while a key still reaches the game at once.
EM_ASYNC_JS(void, web_wait_key_or_frame, (int ms), {
  if (Module.vastaronKeys && Module.vastaronKeys.length) return;
  await new Promise(resolve => {
    const timer = setTimeout(() => { Module.vastaronWake = null; resolve(); }, ms);
    Module.vastaronWake = () => { clearTimeout(timer); Module.vastaronWake = null; resolve(); };
  });
});

// Waits for the given time or a wake, whichever comes first.
EM_ASYNC_JS(void, web_wait_wake_or_time, (int ms), {
  await new Promise(resolve => {
    const timer = setTimeout(() => { Module.vastaronWake = null; resolve(); }, ms);
    Module.vastaronWake = () => { clearTimeout(timer); Module.vastaronWake = null; resolve(); };
  });
});

EM_JS(void, web_wake, (), {
  if (Module.vastaronWake) Module.vastaronWake();
});

EM_JS(void, web_present, (const unsigned char* pixels, int width, int height), {
  Module.vastaronPresent(HEAPU8.subarray(pixels, pixels + width * height), width, height);
});

EM_JS(void, web_title, (const char* title), {
  if (Module.vastaronTitle) Module.vastaronTitle(UTF8ToString(title));
});

EM_JS(void, web_turn, (const char* turn), {
  if (Module.vastaronTurn) Module.vastaronTurn(UTF8ToString(turn));
});

EM_JS(void, web_key_bar, (const char* json), {
  if (Module.vastaronKeyBar) Module.vastaronKeyBar(UTF8ToString(json));
});

EM_JS(void, web_icon, (const unsigned char* rgba, int size), {
  if (Module.vastaronIcon) Module.vastaronIcon(HEAPU8.subarray(rgba, rgba + size * size * 4), size);
});

EM_JS(void, web_tone, (float frequency, float seconds), {
  if (Module.vastaronTone) Module.vastaronTone(frequency, seconds);
});

EM_JS(void, web_text_mode, (), {
  if (Module.vastaronTextMode) Module.vastaronTextMode();
});

EM_ASYNC_JS(void, web_mount_storage, (const char* dir), {
  const path = UTF8ToString(dir);
  try { FS.mkdir(path); } catch (e) {}
  FS.mount(IDBFS, {}, path);
  await new Promise(resolve => FS.syncfs(true, err => {
    if (err) console.warn('vastaron: could not load saved games', err);
    resolve();
  }));
});

EM_JS(void, web_sync_storage, (), {
  FS.syncfs(false, err => { if (err) console.warn('vastaron: could not store saved games', err); });
});
// clang-format on

namespace vastaron {

namespace {

constexpr int kF2ScanCode = 60;

std::string keyString(int code) {
  if (code >= 256) return extendedKey(code - 256);
  return std::string(1, static_cast<char>(code));
}

}  // namespace

void WebHost::poll(Screen& screen, int emptyPolls) {
  screen_ = &screen;
  typed_.clear();
  for (int code = web_next_key(); code >= 0; code = web_next_key()) {
    if (code == 256 + kF2ScanCode && onF2_) {  // the page's, never the game's
      onF2_();
      continue;
    }
    typed_.push_back(keyString(code));
  }
  const bool delivered = journal_.poll(screen, emptyPolls, typed_) > 0;
  if (!delivered && journal_.catchingUp()) return catchUp(screen);
  if (emptyPolls < kWaitingPolls) return;
  if (present(screen)) quietWaits_ = 0;
  updateTitle(screen, true);
  if (emptyPolls == kWaitingPolls) syncSavesIfChanged();
  // Nothing in the game moves without a key, and a key wakes the wait at once:
  // after a second of an unchanged screen the page checks in less often. A
  // replay keeps a frame's pace, as in the window.
  if (journal_.keyboardHeld() || (computerPlays_ && computerPlays_())) quietWaits_ = 0;
  web_wait_key_or_frame(++quietWaits_ < 60 ? 16 : 100);
}

// A network game's other side is ahead: its keys are known, so the empty
// polls of a wait go by at once (nothing happens in the game between them),
// and the page is shown and yields to the browser about once a frame on the way.
void WebHost::catchUp(const Screen& screen) {
  const JournalPoll& now = journal_.current();
  const std::uint64_t due = journal_.nextKeyDue();
  if (now.emptyPolls >= static_cast<std::uint64_t>(kScriptedKeyPolls) && due != kNoKeyDue && due > now.number + 1)
    journal_.skipEmptyPolls(due - now.number - 1);
  if (emscripten_get_now() < nextYield_) return;
  present(screen);
  updateTitle(screen, false);
  yieldToBrowser(0);
  nextYield_ = emscripten_get_now() + 1000.0 / 60;
}

void WebHost::waitOneFrame() {
  if (screen_) {
    if (present(*screen_)) quietWaits_ = 0;
    updateTitle(*screen_, true);
  }
  // A save made just before the wait is kept in the browser's storage.
  if (quietWaits_ == 0) syncSavesIfChanged();
  // A key, or a line from the other machine, wakes it at once.
  yieldToBrowser(++quietWaits_ < 60 ? 16 : 500);
}

bool WebHost::present(const Screen& screen) {
  if (screen.drawGeneration() == shownGeneration_ && screen.visiblePageNumber() == shownPage_) return false;
  shownGeneration_ = screen.drawGeneration();
  shownPage_ = screen.visiblePageNumber();
  web_present(screen.visiblePage().data(), kScreenWidth, kScreenHeight);
  status_.shown();
  return true;
}

void WebHost::updateTitle(const Screen& screen, bool waiting) {
  std::string title = status_.line(screen, waiting);
  if (title != title_) {
    title_ = std::move(title);
    web_title(title_.c_str());
  }
  std::string turn = status_.turn(screen);
  if (turn != turn_) {
    turn_ = std::move(turn);
    web_turn(turn_.c_str());
  }
  if (waiting) updateKeyBar(screen);
}

// The buttons of the keys the wait takes, only while the keyboard is the
// person's (not while a replay plays or the computer answers).
void WebHost::updateKeyBar(const Screen& screen) {
  const bool personal = !journal_.keyboardHeld() && !(computerPlays_ && computerPlays_());
  static const GameState kNoGame;  // the title comes before a game is followed
  const GameState& state = status_.game() ? status_.game()->state : kNoGame;
  std::string json = keyBarJson(keyBarFor(state, screen.keyWait(), personal));
  if (json == keyBar_) return;
  keyBar_ = std::move(json);
  web_key_bar(keyBar_.c_str());
}

void WebHost::tone(float frequency, float ticks) { web_tone(frequency, static_cast<float>(ticks / kTicksPerSecond)); }

void WebHost::textMode(Screen&) { web_text_mode(); }

// The nine slot files' sizes and times; when they change a save has happened
// and the browser's storage is brought up to date.
std::uint64_t WebHost::savesFingerprint() const {
  std::uint64_t h = 1469598103934665603ull;
  for (int slot = 1; slot <= 9; ++slot) {
    struct stat st {};
    const std::string name = saveDirectory_ + "/" + saveSlotName(slot);
    std::uint64_t v = stat(name.c_str(), &st) == 0
                          ? (static_cast<std::uint64_t>(st.st_size) << 32) ^ static_cast<std::uint64_t>(st.st_mtime) ^
                                static_cast<std::uint64_t>(st.st_ino)
                          : 0;
    h = (h ^ v) * 1099511628211ull;
  }
  return h;
}

void WebHost::syncSavesIfChanged() {
  std::uint64_t now = savesFingerprint();
  if (fingerprintKnown_ && now != savedFingerprint_) web_sync_storage();
  savedFingerprint_ = now;
  fingerprintKnown_ = true;
}

void showPageIcon(const std::string& artFile) {
  std::string error;
  const auto art = readIconArt(artFile, error);
  if (!art) return;  // the page keeps the browser's own icon
  constexpr int kIconSize = 64;
  const std::vector<std::uint8_t> rgba = drawIcon(*art, kIconSize);
  web_icon(rgba.data(), kIconSize);
}

void mountSaveStorage(const std::string& directory) { web_mount_storage(directory.c_str()); }

void yieldToBrowser(int ms) { web_wait_wake_or_time(ms); }

void wakePage() { web_wake(); }

}  // namespace vastaron
