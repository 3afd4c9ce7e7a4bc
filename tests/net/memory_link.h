// A link in memory for the network session's tests and fuzz target: the test
// puts in the events a connection would bring, and reads what the session
// sent and which connections it closed.
#pragma once

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/net/net_link.h"

namespace vastaron::net::testing {

class MemoryLink : public Link {
 public:
  void open(int connection) { events_.push_back({LinkEvent::Kind::opened, connection, {}, {}}); }
  void line(int connection, std::string text) {
    events_.push_back({LinkEvent::Kind::line, connection, std::move(text), {}});
  }
  void drop(int connection) { events_.push_back({LinkEvent::Kind::closed, connection, "dropped", {}}); }

  void send(int connection, const std::string& text) override {
    if (!closed_.count(connection)) sent[connection].push_back(text);
  }
  void close(int connection) override { closed_.insert(connection); }
  void take(std::vector<LinkEvent>& out) override {
    for (auto& e : events_) out.push_back(std::move(e));
    events_.clear();
  }
  void wait(std::chrono::milliseconds) override {}

  bool closed(int connection) const { return closed_.count(connection) > 0; }
  std::map<int, std::vector<std::string>> sent;

 private:
  std::deque<LinkEvent> events_;
  std::set<int> closed_;
};

}  // namespace vastaron::net::testing
