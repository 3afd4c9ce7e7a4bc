// The WebSocket transport's insides, shared by its files: the link's state on
// its own thread, and one connection. Only platform/net includes this (it
// brings in Boost.Beast and Asio).
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>  // before Asio 1.74, whose awaitable.hpp needs std::exchange in C++20
#include <vector>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include "platform/net/net_rules.h"
#include "platform/net/websocket_link.h"

namespace vastaron::net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using error_code = boost::system::error_code;

struct Connection;

// The source a connection's limits count against: an IPv4 address as it is
// (also when mapped into IPv6), an IPv6 one by its first 64 bits, the part
// one machine's network is given.
std::string sourceOf(const asio::ip::address& address);

struct WebSocketLink::Impl {
  asio::io_context io;
  asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
  std::thread thread;

  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<LinkEvent> events;
  std::atomic<bool> pending{false};

  std::map<int, std::shared_ptr<Connection>> connections;  // the link's thread only
  int nextId = 1;

  // A host's.
  std::optional<tcp::acceptor> acceptor;
  std::uint16_t listenPort = 0;
  std::vector<std::string> origins;
  Doorway doorway;
  std::optional<asio::steady_timer> sweep, acceptPause;

  // A client's.
  bool client = false;
  std::string host;
  std::uint16_t port = 0;
  std::atomic<bool> reconnect{true};
  bool everOpen = false;
  std::optional<asio::steady_timer> retry;

  // Returns false when the queue is full.
  bool push(LinkEvent e);

  void accept();
  void take(tcp::socket socket);
  void sweepDoorway();
  void dial();
  void dialLater();
  void closed(Connection& c, const error_code& ec);
};

struct Connection : std::enable_shared_from_this<Connection> {
  Connection(WebSocketLink::Impl& l, int i, tcp::socket socket);
  Connection(WebSocketLink::Impl& l, int i);

  WebSocketLink::Impl& link;
  int id;
  websocket::stream<beast::tcp_stream> ws;
  beast::flat_buffer buffer;
  std::optional<http::request_parser<http::empty_body>> upgrade;
  std::deque<std::string> out;
  bool writing = false, closing = false, open = false, gone = false;
  std::string reason;
  std::string source;  // a host's connection: where it came from (sourceOf)

  void serve();
  void dial(const tcp::resolver::results_type& addresses);
  void send(std::string line);
  void close();
  void closeWith(const std::string& why);
  void finish(const error_code& ec);

 private:
  void setUp();
  void readUpgrade();
  void answerUpgrade();
  void opened();
  void read();
  void writeNext();
  void closeNow();
};

}  // namespace vastaron::net
