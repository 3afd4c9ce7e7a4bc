// A small WebSocket client of the tests' own, as a stranger would write one:
// it connects from any loopback address it is given (127.0.0.2 is another
// source to the host than 127.0.0.1), sends what it likes (an Origin header,
// any line, a frame header of any length) and reports what came back and
// whether the host closed it. Every wait is bounded.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

namespace vastaron::net::hostile {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

// A TCP connection from `source` to the host on 127.0.0.1:port, nothing sent.
inline std::optional<tcp::socket> rawConnection(asio::io_context& io, std::uint16_t port,
                                                const std::string& source = "127.0.0.1") {
  tcp::socket socket(io);
  boost::system::error_code ec;
  socket.open(tcp::v4(), ec);
  if (!ec) socket.bind(tcp::endpoint(asio::ip::make_address(source), 0), ec);
  if (!ec) socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), ec);
  if (ec) return std::nullopt;
  return socket;
}

class HostileClient {
 public:
  // Connects and asks for the upgrade; upgraded() tells whether the host took it.
  HostileClient(std::uint16_t port, const std::string& source = "127.0.0.1", const std::string& origin = "")
      : ws_(io_) {
    auto socket = rawConnection(io_, port, source);
    if (!socket) return;
    beast::get_lowest_layer(ws_).socket() = std::move(*socket);
    ws_.set_option(websocket::stream_base::decorator([origin](websocket::request_type& request) {
      if (!origin.empty()) request.set(beast::http::field::origin, origin);
    }));
    bool done = false;
    ws_.async_handshake("127.0.0.1:" + std::to_string(port), "/", [&](boost::system::error_code ec) {
      done = true;
      upgraded_ = !ec;
    });
    runUntil([&] { return done; }, std::chrono::seconds(5));
  }
  bool upgraded() const { return upgraded_; }

  void send(const std::string& line) {
    if (!upgraded_ || closed_) return;
    boost::system::error_code ec;
    ws_.text(true);
    ws_.write(asio::buffer(line), ec);
    if (ec) closed_ = true;
  }

  // Bytes as they are, past the WebSocket framing; 0 once the host has
  // closed the connection.
  std::size_t sendRaw(const std::string& bytes) {
    if (!upgraded_) return 0;
    boost::system::error_code ec;
    const std::size_t n = asio::write(beast::get_lowest_layer(ws_).socket(), asio::buffer(bytes), ec);
    return ec ? 0 : n;
  }

  // Reads lines until the host closes the connection or `most` has passed;
  // true when it closed.
  bool readUntilClosed(std::chrono::milliseconds most = std::chrono::seconds(10)) {
    readUntil([] { return false; }, most);
    return closed_;
  }
  // Reads until `count` lines have come (or it closed, or `most` passed).
  void readLines(std::size_t count, std::chrono::milliseconds most = std::chrono::seconds(10)) {
    readUntil([&] { return lines.size() >= count; }, most);
  }
  bool closed() const { return closed_; }

  std::vector<std::string> lines;

 private:
  template <typename Done>
  void readUntil(Done done, std::chrono::milliseconds most) {
    if (!upgraded_) return;
    const auto deadline = std::chrono::steady_clock::now() + most;
    while (!closed_ && !done() && std::chrono::steady_clock::now() < deadline) {
      bool came = false;
      ws_.async_read(buffer_, [&](boost::system::error_code ec, std::size_t) {
        came = true;
        if (ec) {
          if (ec != asio::error::operation_aborted) closed_ = true;
          return;
        }
        lines.push_back(beast::buffers_to_string(buffer_.data()));
        buffer_.consume(buffer_.size());
      });
      runUntil([&] { return came; },
               std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()));
      if (!came) {
        beast::get_lowest_layer(ws_).cancel();
        runUntil([&] { return came; }, std::chrono::seconds(1));
        return;
      }
    }
  }
  template <typename Done>
  void runUntil(Done done, std::chrono::milliseconds most) {
    const auto deadline = std::chrono::steady_clock::now() + most;
    io_.restart();
    while (!done() && std::chrono::steady_clock::now() < deadline) io_.run_for(std::chrono::milliseconds(5));
  }

  asio::io_context io_;
  websocket::stream<beast::tcp_stream> ws_;
  beast::flat_buffer buffer_;
  bool upgraded_ = false, closed_ = false;
};

}  // namespace vastaron::net::hostile
