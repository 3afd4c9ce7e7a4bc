// Network play on localhost. The turn hand-over: one side sends what a
// change of turn sends (its last key, the hash of the game, a mark) and waits
// for the other side's first key and mark back, as the two sessions do when
// the turn passes; its median and 99th percentile per turn are printed as
// counters (goal: median at most 1 ms, p99 at most 2 ms). Beside it, in the
// same run, a bare WebSocket round trip of the same library (Boost.Beast,
// one message each way, no link, no thread), and the link's round trip of
// one line.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "platform/net/websocket_link.h"

namespace {

using vastaron::net::LinkEvent;
using vastaron::net::WebSocketLink;
using Clock = std::chrono::steady_clock;

// Waits for `count` lines on `link`, noting the connection they came on.
void nextLines(WebSocketLink& link, int& connection, int count) {
  std::vector<LinkEvent> events;
  while (count > 0) {
    link.wait(std::chrono::milliseconds(100));
    events.clear();
    link.take(events);
    for (const auto& e : events) {
      if (e.kind == LinkEvent::Kind::opened) connection = e.connection;
      if (e.kind == LinkEvent::Kind::line) {
        connection = e.connection;
        --count;
      }
    }
  }
}

struct LinkPair {
  std::unique_ptr<WebSocketLink> host = WebSocketLink::listen(0);
  std::unique_ptr<WebSocketLink> joiner = WebSocketLink::connect("127.0.0.1", host->port());
  int toHost = 0, toJoiner = 0;
  LinkPair() {
    std::vector<LinkEvent> events;
    while (!toHost) {
      joiner->wait(std::chrono::milliseconds(100));
      events.clear();
      joiner->take(events);
      for (const auto& e : events)
        if (e.kind == LinkEvent::Kind::opened) toHost = e.connection;
    }
    // A first line makes the connection known to the host, which then no
    // longer waits on its greeting.
    joiner->send(toHost, "mark 1");
    nextLines(*host, toJoiner, 1);
    host->admit(toJoiner);
  }
};

void percentiles(benchmark::State& state, std::vector<double>& micros) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

void BM_NetLineRoundTrip(benchmark::State& state) {
  LinkPair p;
  const std::string key = "key 123456 2 {Up}", mark = "mark 123456";
  for (auto _ : state) {
    p.joiner->send(p.toHost, key);
    nextLines(*p.host, p.toJoiner, 1);
    p.host->send(p.toJoiner, mark);
    nextLines(*p.joiner, p.toHost, 1);
  }
}
BENCHMARK(BM_NetLineRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_NetTurnHandOver(benchmark::State& state) {
  LinkPair p;
  std::vector<double> micros;
  std::uint64_t poll = 1000;
  for (auto _ : state) {
    const auto start = Clock::now();
    // Player 1 ends its turn: its Q, the game's hash, its mark.
    p.host->send(p.toJoiner, "key " + std::to_string(poll) + " 1 Q");
    p.host->send(p.toJoiner, "hash " + std::to_string(poll + 1) + " 0123456789abcdef");
    p.host->send(p.toJoiner, "mark " + std::to_string(poll + 1));
    nextLines(*p.joiner, p.toHost, 3);
    // Player 2's machine answers with its hash and its first key.
    p.joiner->send(p.toHost, "hash " + std::to_string(poll + 1) + " 0123456789abcdef");
    p.joiner->send(p.toHost, "key " + std::to_string(poll + 30) + " 2 0");
    p.joiner->send(p.toHost, "mark " + std::to_string(poll + 30));
    nextLines(*p.host, p.toJoiner, 3);
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    poll += 100;
  }
  percentiles(state, micros);
}
BENCHMARK(BM_NetTurnHandOver)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same library with nothing of ours: a Beast WebSocket echo over
// localhost, one message each way.
void BM_BareWebSocketRoundTrip(benchmark::State& state) {
  namespace asio = boost::asio;
  namespace websocket = boost::beast::websocket;
  using tcp = asio::ip::tcp;
  asio::io_context serverIo, clientIo;
  tcp::acceptor acceptor(serverIo, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  const auto port = acceptor.local_endpoint().port();
  std::thread echo([&] {
    websocket::stream<tcp::socket> ws(acceptor.accept());
    ws.next_layer().set_option(tcp::no_delay(true));
    ws.accept();
    boost::beast::flat_buffer buffer;
    boost::system::error_code ec;
    for (;;) {
      ws.read(buffer, ec);
      if (ec) return;
      ws.text(true);
      ws.write(buffer.data(), ec);
      buffer.consume(buffer.size());
      if (ec) return;
    }
  });
  websocket::stream<tcp::socket> ws(clientIo);
  ws.next_layer().connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
  ws.next_layer().set_option(tcp::no_delay(true));
  ws.handshake("127.0.0.1", "/");
  boost::beast::flat_buffer buffer;
  const std::string key = "key 123456 2 {Up}";
  std::vector<double> micros;
  for (auto _ : state) {
    const auto start = Clock::now();
    ws.text(true);
    ws.write(asio::buffer(key));
    ws.read(buffer);
    buffer.consume(buffer.size());
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  ws.close(websocket::close_code::normal);
  echo.join();
  percentiles(state, micros);
}
BENCHMARK(BM_BareWebSocketRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
