// A line's round trip over localhost between a host's link and a joiner's, as
// network play sends them: one side sends, the other takes it and answers.
// A key typed on one machine reaches the other's game within half of this
// plus, in the window, at most one frame (the window looks at the network
// once a frame while it waits for the other side).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/net/websocket_link.h"

namespace {

using vastaron::net::LinkEvent;
using vastaron::net::WebSocketLink;

// Waits for the next line on `link`, noting the connection it came on.
std::string nextLine(WebSocketLink& link, int& connection) {
  std::vector<LinkEvent> events;
  for (;;) {
    link.wait(std::chrono::milliseconds(100));
    events.clear();
    link.take(events);
    for (const auto& e : events) {
      if (e.kind == LinkEvent::Kind::opened) connection = e.connection;
      if (e.kind == LinkEvent::Kind::line) {
        connection = e.connection;
        return e.text;
      }
    }
  }
}

void BM_NetLineRoundTrip(benchmark::State& state) {
  auto host = WebSocketLink::listen(0);
  auto joiner = WebSocketLink::connect("127.0.0.1", host->port());
  int toHost = 0, toJoiner = 0;
  std::vector<LinkEvent> events;
  while (!toHost) {
    joiner->wait(std::chrono::milliseconds(100));
    events.clear();
    joiner->take(events);
    for (const auto& e : events)
      if (e.kind == LinkEvent::Kind::opened) toHost = e.connection;
  }
  const std::string key = "key 123456 2 {Up}", mark = "mark 123456";
  for (auto _ : state) {
    joiner->send(toHost, key);
    nextLine(*host, toJoiner);
    host->send(toJoiner, mark);
    nextLine(*joiner, toHost);
  }
}
BENCHMARK(BM_NetLineRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
