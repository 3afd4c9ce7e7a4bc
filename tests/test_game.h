// A fresh game on a scripted keyboard for tests: keys are pressed only once the
// game waits (20 empty polls in a row), like the headless runner; when the keys
// are used up and the game waits again, the run ends with ProgramEnd.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/game.h"
#include "platform/headless/key_script.h"
#include "screen/host.h"
#include "screen/program_end.h"
#include "screen/text_reader.h"

namespace vastaron::testing {

class ScriptedHost : public Host {
 public:
  void poll(Screen& screen, int emptyPolls) override {
    if (emptyPolls < 20) return;
    if (keys.empty()) {
      if (++idleWaits > 1) throw ProgramEnd{ProgramEnd::Reason::ScriptEnded};
      return;
    }
    idleWaits = 0;
    screen.pushKey(keys.front());
    keys.pop_front();
  }
  void tone(float frequency, float ticks) override { tones.emplace_back(frequency, ticks); }
  std::deque<std::string> keys;
  std::vector<std::pair<float, float>> tones;
  int idleWaits = 0;
};

struct TestGame {
  Screen screen;
  ScriptedHost host;
  Game game{screen};
  GameState& state = game.state;

  TestGame() {
    screen.setHost(&host);
    screen.setGraphicsMode();
    screen.randomize(1);
    state.maxShips = kMaxShips;
    game.paths.gameDirectory = ".";
  }
  // Queues keys in the headless script grammar, e.g. "2{Right*3} ".
  void keys(const std::string& script) {
    for (const auto& step : parseKeyScript(script))
      if (step.kind == ScriptStep::Kind::Key) host.keys.push_back(step.key);
  }
  // Runs f until it returns or the keys run out; true when it returned by itself.
  bool run(const std::function<void()>& f) {
    try {
      f();
      return true;
    } catch (const ProgramEnd& e) {
      if (e.reason != ProgramEnd::Reason::ScriptEnded) throw;
      return false;
    }
  }
  // Row r (1-25) of the visible page read back through the font, UTF-8.
  std::string row(int r) const { return readTextGrid(screen.visiblePage())[r - 1]; }
  std::string rowOf(int page, int r) const { return readTextGrid(screen.page(page))[r - 1]; }
  // Row r with trailing blanks removed.
  std::string text(int r) const {
    std::string s = row(r);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  // All 25 rows of the visible page, trailing blanks removed.
  std::vector<std::string> lines() const {
    auto rows = readTextGrid(screen.visiblePage());
    for (auto& r : rows)
      while (!r.empty() && r.back() == ' ') r.pop_back();
    return rows;
  }
  // How many rows show s somewhere; text screens scroll, so tests look for
  // lines wherever they stand.
  int rowsContaining(const std::string& s) const {
    int n = 0;
    for (const auto& r : lines()) n += r.find(s) != std::string::npos;
    return n;
  }
  bool shows(const std::string& s) const { return rowsContaining(s) > 0; }
};

}  // namespace vastaron::testing
