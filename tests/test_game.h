// A fresh game on a scripted keyboard for tests: keys are pressed only once the
// game waits (kScriptedKeyPolls empty polls in a row), like the headless runner; when the keys
// are used up and the game waits again, the run ends with ProgramEnd.
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/common/key_script.h"
#include "platform/headless/headless_host.h"
#include "screen/host.h"
#include "screen/program_end.h"
#include "screen/text_reader.h"
#include "screen/utf8.h"
#include "state/game.h"

namespace vastaron::testing {

class ScriptedHost : public Host {
 public:
  void poll(Screen& screen, int emptyPolls) override {
    if (emptyPolls < kScriptedKeyPolls) return;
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

// Queues keys in the headless script grammar on a scripted host.
inline void queueKeys(ScriptedHost& host, const std::string& script) {
  for (const auto& step : parseKeyScript(script))
    if (step.kind == ScriptStep::Kind::Key) host.keys.push_back(step.key);
}

// Fits a ship with these pods ("C", "L" or "M"), in pod order.
inline void fitPods(Ship& s, const std::vector<std::string>& pods) {
  s.podCount = static_cast<float>(pods.size());
  for (std::size_t k = 0; k < pods.size(); ++k) s.pod[k + 1] = pods[k];
}

// Makes ship `slot` of `player` a live ship at (x, y) with these pods and
// armor; everything else it holds stays as it was.
inline Ship& placeShip(GameState& state, int player, int slot, float x, float y, const std::vector<std::string>& pods,
                       float armor) {
  Ship& s = state.ship[player][slot];
  s.active = 1;
  s.x = x;
  s.y = y;
  fitPods(s, pods);
  s.armor = armor;
  return s;
}

// s without its trailing blanks.
inline std::string trimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A row read back from the screen split into its 80 cells, one UTF-8
// character each (box-drawing characters take several bytes).
inline std::vector<std::string> cellsOf(const std::string& row) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < row.size();) {
    const std::size_t n = characterLength(row, i);
    out.push_back(row.substr(i, n));
    i += n;
  }
  return out;
}

// Columns first..last (1-80) of a row, blanks kept.
inline std::string columnsOf(const std::string& row, int first, int last) {
  const std::vector<std::string> cells = cellsOf(row);
  std::string out;
  for (int c = first; c <= last && c <= static_cast<int>(cells.size()); ++c)
    out += cells[static_cast<std::size_t>(c - 1)];
  return out;
}

// The status panel's text on a row: columns 45 to 79 (column 80 holds the
// panel's right-hand line), trailing blanks removed.
inline std::string panelText(const std::string& row) { return trimRight(columnsOf(row, 45, 79)); }

// The ship rows of the status panel and of the Space Port's data page, from
// "SHIP #:" to "Speed:", with each figure as the screen writes it after its
// label (numbers in print form keep their sign blank: " 40", " 6/ 8").
struct ShownShip {
  int slot;
  std::string name, type, pods, podCount, cargo, cargoValue, armor, location;
  int speed;
  std::string retros = "No", control = "Human";
};
inline std::vector<std::string> shipRows(const ShownShip& s) {
  return {"SHIP #: " + std::to_string(s.slot),
          "NAME: " + s.name,
          "SHIP TYPE:" + (s.type.empty() ? "" : " " + s.type),
          "Pods:" + (s.pods.empty() ? "" : " " + s.pods),
          "Pod #: " + s.podCount,
          "Cargo: " + s.cargo,
          "Cargo val: " + s.cargoValue,
          "Armor: " + s.armor,
          "Location: " + s.location,
          "Retros: " + s.retros,
          "Control: " + s.control,
          "Speed: " + std::to_string(s.speed)};
}
// The rule and the action menu under the ship rows (no place to visit).
inline const std::vector<std::string> kActionMenuRows = {
    "───────────────────────────────────",
    "0-SKIP",
    "1-FIRE RETROS (If you have them)",
    "2-MOVE",
    "3-ATTACK",
    "4-JETTISON CARGO",
};
inline std::vector<std::string> joinRows(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// A scripted host that also records what the player sees each time the game
// waits for a key: the visible page's number and the text of the visible page
// and of page 0.
struct SnapHost : ScriptedHost {
  struct Snap {
    int visible;
    std::vector<std::string> shown, page0;
  };
  std::vector<Snap> snaps;
  void poll(Screen& screen, int emptyPolls) override {
    if (emptyPolls >= kScriptedKeyPolls && (!keys.empty() || idleWaits == 0))
      snaps.push_back({screen.visiblePageNumber(), readTextGrid(screen.visiblePage()), readTextGrid(screen.page(0))});
    ScriptedHost::poll(screen, emptyPolls);
  }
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
  void keys(const std::string& script) { queueKeys(host, script); }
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
  std::string text(int r) const { return trimRight(row(r)); }
  // All 25 rows of the visible page, trailing blanks removed.
  std::vector<std::string> lines() const {
    auto rows = readTextGrid(screen.visiblePage());
    for (auto& r : rows) r = trimRight(r);
    return rows;
  }
  // The status panel's text on row r of the visible page.
  std::string panel(int r) const { return panelText(row(r)); }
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
