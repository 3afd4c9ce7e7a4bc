// The window title's passing notices.
#include "platform/common/title_notice.h"

namespace vastaron {

void TitleNotice::show(std::string text, std::uint64_t nowMs, std::uint64_t forMs) {
  text_ = std::move(text);
  until_ = nowMs + forMs;
}

std::string TitleNotice::title(const std::string& statusLine, std::uint64_t nowMs) const {
  // The end is exclusive: a notice shown at 1000 for 3000 ms is in the title up to 3999, and at
  // 4000 the status line is back.
  return !text_.empty() && nowMs < until_ ? "Vastaron - " + text_ : statusLine;
}

std::string soundNotice(bool muted, int volume) {
  const std::string percent = std::to_string(volume) + "%";
  return muted ? "sound off (volume " + percent + ")" : "sound on, volume " + percent;
}

std::string startNotice(const std::string& folderNotice, const std::string& settingsNotSaved) {
  std::string notice = folderNotice;
  // The "; " goes in only between two notices. The std::string makes the joining possible, since
  // two character pointers cannot be added.
  if (!settingsNotSaved.empty())
    notice += (notice.empty() ? "" : "; ") + std::string("settings not saved this run: ") + settingsNotSaved;
  return notice;
}

}  // namespace vastaron
