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
#include "platform/common/status_line.h"
#include "screen/host.h"

namespace vastaron {

class WebHost : public Host {
 public:
  // `status` (not owned) makes the page's title and its bar's turn.
  WebHost(KeyJournal& journal, StatusWatch& status, std::string saveDirectory)
      : journal_(journal), status_(status), saveDirectory_(std::move(saveDirectory)) {}
  void poll(Screen& screen, int emptyPolls) override;
  void tone(float frequency, float ticks) override;
  void textMode(Screen& screen) override;
  // F2, kept out of the game: hands the player on turn to the computer or
  // back (the status line in the title says who plays what).
  void onF2(std::function<void()> call) { onF2_ = std::move(call); }
  // True while the computer answers the game's wait: the page keeps a
  // frame's pace for it.
  void whileComputerPlays(std::function<bool()> plays) { computerPlays_ = std::move(plays); }
  // One step of a wait for something other than the page's keys (the other
  // machine of a network game): shows the page and its title when they
  // changed and yields to the browser until a key, a line from the network
  // or the next frame.
  void waitOneFrame();

 private:
  bool present(const Screen& screen);  // false when nothing changed
  void catchUp(const Screen& screen);
  void updateTitle(const Screen& screen, bool waiting);
  void updateKeyBar(const Screen& screen);
  void syncSavesIfChanged();
  std::uint64_t savesFingerprint() const;

  KeyJournal& journal_;
  StatusWatch& status_;
  const Screen* screen_ = nullptr;  // the one the game polls from
  double nextYield_ = 0;            // while catching up: the browser's clock, in ms
  std::string title_;
  std::string turn_;
  std::string keyBar_;              // the key bar's JSON last sent
  std::vector<std::string> typed_;  // the page's keys at this poll
  std::string saveDirectory_;
  std::uint64_t shownGeneration_ = ~std::uint64_t{0};
  int shownPage_ = -1;
  std::uint64_t savedFingerprint_ = 0;
  bool fingerprintKnown_ = false;
  int quietWaits_ = 0;
  std::function<void()> onF2_;
  std::function<bool()> computerPlays_;
};

// Yields to the browser for at most `ms`, or until a key or a line from the
// network wakes the page (wakePage).
void yieldToBrowser(int ms);
void wakePage();

// Gives the page its icon, drawn from the picture file at `artFile`.
void showPageIcon(const std::string& artFile);

// Mounts the browser's storage at `directory` and waits for its files to load.
void mountSaveStorage(const std::string& directory);

}  // namespace vastaron
