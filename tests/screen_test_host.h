// A small host for the screen service tests: hands out scripted keys one per
// poll, records tones, and stops a runaway loop once its keys are used up.
#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "screen/host.h"
#include "screen/screen.h"
#include "screen/text_reader.h"

namespace vastaron::screentest {

struct KeysUsedUp : std::runtime_error {
  KeysUsedUp() : std::runtime_error("the test's keys are used up") {}
};

class TestHost : public Host {
 public:
  void poll(Screen& screen, int) override {
    ++polls;
    if (keys.empty()) {
      if (++idlePolls > 1000) throw KeysUsedUp{};
      return;
    }
    idlePolls = 0;
    screen.pushKey(keys.front());
    keys.pop_front();
  }
  void tone(float frequency, float ticks) override { tones.emplace_back(frequency, ticks); }
  void textMode(Screen&) override { ++textModeCalls; }

  // Every character is one key; "\b" is Backspace and "\r" is Enter.
  void type(const std::string& s) {
    for (char c : s) keys.emplace_back(1, c);
  }

  std::deque<std::string> keys;
  std::vector<std::pair<float, float>> tones;
  int polls = 0, idlePolls = 0, textModeCalls = 0;
};

// A screen in graphics mode on a test host.
struct ScreenFixture {
  TestHost host;
  Screen screen;
  ScreenFixture() {
    screen.setHost(&host);
    screen.setGraphicsMode();
  }
  std::string row(int r) const { return readTextGrid(screen.page(screen.activePage()))[r - 1]; }
  std::string text(int r) const {
    std::string s = row(r);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
};

}  // namespace vastaron::screentest
