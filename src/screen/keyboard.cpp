// The polled keyboard and its function-key traps.
#include "screen/host.h"
#include "screen/screen.h"

namespace vastaron {

namespace {
bool validKey(int n) { return n >= 1 && n <= 10; }
}  // namespace

void Screen::pollHost() {
  if (host_) host_->poll(*this, emptyPolls_);
}

std::string Screen::inkey() {
  try {
    checkTraps();
    pollHost();
    // A function key the host delivered just now runs its handler before any
    // key that came with it is handed out: keys typed after F1 belong to the
    // options box, not to the screen it interrupted.
    checkTraps();
  } catch (...) {
    // The wait was cut short (a restart, the end of the program): whatever
    // polls next starts a wait of its own.
    emptyPolls_ = 0;
    throw;
  }
  if (queue_.empty()) {
    ++emptyPolls_;
    return "";
  }
  std::string key = std::move(queue_.front());
  queue_.pop_front();
  emptyPolls_ = 0;
  return key;
}

void Screen::pushKey(const std::string& key) {
  const int scanCode = scanCodeOf(key);
  if (scanCode >= scan::F1 && scanCode <= scan::F10) {
    Trap& trap = traps_[static_cast<std::size_t>(scanCode - scan::F1 + 1)];
    if (trap.handler && trap.armed) {
      // A press while the key's own handler runs is swallowed, not queued.
      if (!trap.running) trap.pending = true;
      // It is still a key press: the keyboard was not idle, so a wait that
      // follows (the handler's own waitKey) starts counting afresh.
      emptyPolls_ = 0;
      return;
    }
  }
  queue_.push_back(key);
}

void Screen::pushKeys(const std::vector<std::string>& keys) {
  for (const auto& k : keys) pushKey(k);
}

void Screen::onKey(int n, std::function<void()> handler) {
  if (!validKey(n)) return;
  traps_[static_cast<std::size_t>(n)].handler = std::move(handler);
}

void Screen::keyOn(int n) {
  if (validKey(n)) traps_[static_cast<std::size_t>(n)].armed = true;
}

void Screen::keyOff(int n) {
  if (!validKey(n)) return;
  Trap& trap = traps_[static_cast<std::size_t>(n)];
  trap.armed = false;
  trap.pending = false;  // a press noticed before the key was switched off is forgotten
}

bool Screen::keyArmed(int n) const { return validKey(n) && traps_[static_cast<std::size_t>(n)].armed; }

bool Screen::keyRunning(int n) const { return validKey(n) && traps_[static_cast<std::size_t>(n)].running; }

void Screen::checkTraps() {
  for (int n = 1; n <= 10; ++n) {
    Trap& trap = traps_[static_cast<std::size_t>(n)];
    if (!trap.pending || trap.running || !trap.handler) continue;
    trap.pending = false;
    // The guard clears `running` however the handler leaves, a restart or quit
    // thrown from inside it included.
    struct Running {
      Trap& t;
      explicit Running(Trap& tr) : t(tr) { t.running = true; }
      ~Running() { t.running = false; }
    } running(trap);
    auto handler = trap.handler;  // the handler may register a new one for its key
    struct KeptWait {
      Screen& s;
      KeyWait kept;
      ~KeptWait() { s.wait_ = std::move(kept); }
    } keptWait{*this, wait_};
    handler();
  }
}

bool Screen::functionKeyRunning() const {
  for (const Trap& trap : traps_)
    if (trap.running) return true;
  return false;
}

void Screen::setWait(WaitPlace place, std::string accepts, bool upperCased) {
  wait_.place = place;
  wait_.accepts = std::move(accepts);
  wait_.upperCased = upperCased;
  wait_.line = false;
}

}  // namespace vastaron
