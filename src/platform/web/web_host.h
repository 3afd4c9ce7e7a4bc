// The browser host: the visible page drawn into a <canvas>, keys from the
// page's key events (through the key journal, with its sources' keys), tones
// through Web Audio, save slots kept in the browser's storage. Built only with
// emscripten.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/common/key_journal.h"
#include "screen/host.h"

namespace vastaron {

class WebHost : public Host {
 public:
  WebHost(KeyJournal& journal, std::string saveDirectory)
      : journal_(journal), saveDirectory_(std::move(saveDirectory)) {}
  void poll(Screen& screen, int emptyPolls) override;
  void tone(float frequency, float ticks) override;
  void textMode(Screen& screen) override;
  // F2, kept out of the game: hands the player on turn to the computer or
  // back; the page's title then says who plays what.
  void onF2(std::function<void()> call, std::function<std::string()> title) {
    onF2_ = std::move(call);
    title_ = std::move(title);
  }
  // True while the computer answers the game's wait: the page keeps a
  // frame's pace for it.
  void whileComputerPlays(std::function<bool()> plays) { computerPlays_ = std::move(plays); }
  void showTitle();

 private:
  bool present(const Screen& screen);  // false when nothing changed
  void syncSavesIfChanged();
  std::uint64_t savesFingerprint() const;

  KeyJournal& journal_;
  std::vector<std::string> typed_;  // the page's keys at this poll
  std::string saveDirectory_;
  std::uint64_t shownGeneration_ = ~std::uint64_t{0};
  int shownPage_ = -1;
  std::uint64_t savedFingerprint_ = 0;
  bool fingerprintKnown_ = false;
  int quietWaits_ = 0;
  std::function<void()> onF2_;
  std::function<std::string()> title_;
  std::function<bool()> computerPlays_;
};

// Mounts the browser's storage at `directory` and waits for its files to load.
void mountSaveStorage(const std::string& directory);

}  // namespace vastaron
