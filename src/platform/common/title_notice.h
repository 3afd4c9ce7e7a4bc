// A short message the window's title shows in place of the status line for a
// while: what the window's sound keys just did, or a problem found at the
// start that a player who started the game from the desktop must hear of.
#pragma once

#include <cstdint>
#include <string>

namespace vastaron {

class TitleNotice {
 public:
  static constexpr std::uint64_t kSoundMs = 3000;   // after F3, F4 or F5
  static constexpr std::uint64_t kStartMs = 20000;  // a problem found at the start

  // Shows `text` from `nowMs` for `forMs` (any clock in milliseconds); a new
  // notice takes the place of the one before.
  void show(std::string text, std::uint64_t nowMs, std::uint64_t forMs);
  // "Vastaron - " and the notice while it lasts, else `statusLine`.
  std::string title(const std::string& statusLine, std::uint64_t nowMs) const;

 private:
  std::string text_;
  std::uint64_t until_ = 0;
};

// "sound off (volume 70%)", "sound on, volume 70%".
std::string soundNotice(bool muted, int volume);

// What the window tells at its start: where the games go when their folder
// could not be made (`folderNotice`), and why settings changed in play are not
// saved (`settingsNotSaved`); "" when neither.
std::string startNotice(const std::string& folderNotice, const std::string& settingsNotSaved);

}  // namespace vastaron
