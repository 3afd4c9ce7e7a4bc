// The browser host: the visible page drawn into a <canvas>, keys from the
// page's key events (through the key journal, with its sources' keys), tones
// through Web Audio, save slots kept in the browser's storage. Built only with
// emscripten.
#pragma once

#include <cstdint>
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
};

// Mounts the browser's storage at `directory` and waits for its files to load.
void mountSaveStorage(const std::string& directory);

}  // namespace vastaron
