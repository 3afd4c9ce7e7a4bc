// The keyboard: SDL's keys and typed text as the keys of the game (the DOS
// character and scan codes), and the window's own function keys.
#include "platform/sdl/sdl_host.h"

#include <string_view>

#include "screen/utf8.h"

namespace vastaron {
namespace {

// Extended keys: character 0 and the scan code.
int extendedScanCode(SDL_Scancode sc) {
  switch (sc) {
    case SDL_SCANCODE_HOME: return scan::Home;
    case SDL_SCANCODE_UP: return scan::Up;
    case SDL_SCANCODE_PAGEUP: return scan::PageUp;
    case SDL_SCANCODE_LEFT: return scan::Left;
    case SDL_SCANCODE_RIGHT: return scan::Right;
    case SDL_SCANCODE_END: return scan::End;
    case SDL_SCANCODE_DOWN: return scan::Down;
    case SDL_SCANCODE_PAGEDOWN: return scan::PageDown;
    case SDL_SCANCODE_INSERT: return scan::Insert;
    case SDL_SCANCODE_DELETE: return scan::Delete;
    default: break;
  }
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) return scan::F1 + (sc - SDL_SCANCODE_F1);
  return 0;
}

// The numeric keypad always works as the cursor keys laid out on it.
int keypadScanCode(SDL_Scancode sc) {
  switch (sc) {
    case SDL_SCANCODE_KP_7: return scan::Home;
    case SDL_SCANCODE_KP_8: return scan::Up;
    case SDL_SCANCODE_KP_9: return scan::PageUp;
    case SDL_SCANCODE_KP_4: return scan::Left;
    case SDL_SCANCODE_KP_6: return scan::Right;
    case SDL_SCANCODE_KP_1: return scan::End;
    case SDL_SCANCODE_KP_2: return scan::Down;
    case SDL_SCANCODE_KP_3: return scan::PageDown;
    case SDL_SCANCODE_KP_0: return scan::Insert;
    case SDL_SCANCODE_KP_PERIOD: return scan::Delete;
    default: return 0;
  }
}

// The text a keypad key types when Num Lock is on.
const char* keypadText(SDL_Scancode sc) {
  switch (sc) {
    case SDL_SCANCODE_KP_7: return "7";
    case SDL_SCANCODE_KP_8: return "8";
    case SDL_SCANCODE_KP_9: return "9";
    case SDL_SCANCODE_KP_4: return "4";
    case SDL_SCANCODE_KP_5: return "5";
    case SDL_SCANCODE_KP_6: return "6";
    case SDL_SCANCODE_KP_1: return "1";
    case SDL_SCANCODE_KP_2: return "2";
    case SDL_SCANCODE_KP_3: return "3";
    case SDL_SCANCODE_KP_0: return "0";
    case SDL_SCANCODE_KP_PERIOD: return ".";
    default: return "";
  }
}

}  // namespace

void SdlHost::handleKeyDown(const SDL_KeyboardEvent& key) {
  const SDL_Scancode sc = key.keysym.scancode;
  const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
  suppressText_.clear();
  if (sc == SDL_SCANCODE_F11 || (alt && (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER))) {
    if (!key.repeat) toggleFullscreen();
    return;
  }
  if (sc == SDL_SCANCODE_F2) {  // the window's, never the game's
    if (!key.repeat && options_.onF2) {
      options_.onF2();
      updateTitle();
    }
    return;
  }
  if (sc == SDL_SCANCODE_F12) {  // the window's, never the game's
    if (!key.repeat) takeScreenshot();
    return;
  }
  // Alt+F4 closes the window (on Windows the system closes it after this key
  // comes through); it is not the volume key.
  if (alt && sc == SDL_SCANCODE_F4) return;
  // The window's sound keys; the game does not use F3 to F5.
  if (sc == SDL_SCANCODE_F3) {
    if (!key.repeat) toggleMute();
    return;
  }
  if (sc == SDL_SCANCODE_F4 || sc == SDL_SCANCODE_F5) {
    changeVolume(sc == SDL_SCANCODE_F4 ? -kVolumeStep : kVolumeStep);
    return;
  }
  switch (sc) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: queueKey("\r"); return;
    case SDL_SCANCODE_BACKSPACE: queueKey("\b"); return;
    case SDL_SCANCODE_TAB: queueKey("\t"); return;
    case SDL_SCANCODE_ESCAPE: queueKey("\x1b"); return;
    default: break;
  }
  if (const int code = keypadScanCode(sc)) {
    queueKey(extendedKey(code));
    suppressText_ = keypadText(sc);
    return;
  }
  if (sc == SDL_SCANCODE_KP_5) {
    suppressText_ = "5";  // the keypad's centre has no cursor meaning
    return;
  }
  if (const int code = extendedScanCode(sc)) queueKey(extendedKey(code));
  // Everything else arrives as typed text.
}

void SdlHost::handleText(const char* utf8) {
  if (!suppressText_.empty() && suppressText_ == utf8) {
    suppressText_.clear();
    return;
  }
  suppressText_.clear();
  // Characters in the Latin-1 range are keys of their own code; others cannot
  // be typed into the game.
  const std::string_view text(utf8);
  for (std::size_t at = 0; at < text.size();) {
    const char32_t c = nextCodePoint(text, at);
    if (c >= 0x20 && c <= 0xFF && c != 0x7F) queueKey(std::string(1, static_cast<char>(c)));
  }
}

void SdlHost::queueKey(const std::string& key) {
  if (journal_.keyboardHeld()) return;  // a replay has the keyboard
  pendingKeys_.push_back(key);
}

}  // namespace vastaron
