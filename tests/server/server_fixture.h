// A game server in the test's own process, on a port of its own on the
// loopback address, with its store in a scratch folder; and clients that
// talk to it over real sockets: HTTP requests and WebSocket players.
#pragma once

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <fstream>
#include <future>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/net/net_protocol.h"
#include "platform/server/http_server.h"
#include "platform/server/rooms.h"
#include "platform/server/sqlite_store.h"
#include "platform/server/store_worker.h"
#include "platform/server/web_files.h"
#include "temp_dir.h"

namespace vastaron::server::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// The page's files: a page with one inline style, a script naming a binary.
inline void writeWebFolder(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  writeFile(folder / "index.html",
            "<!doctype html><html><head><style>body{color:red}</style></head><body>"
            "<script src=\"vastaron.js\"></script></body></html>");
  writeFile(folder / "vastaron.js", "var wasm = 'vastaron.wasm'; // " + std::string(4000, 'x'));
  writeFile(folder / "vastaron.wasm", std::string("\0asm", 4) + std::string(2000, '\1'));
}

// A running server. Its log is read once it has stopped.
class TestServer {
 public:
  explicit TestServer(const std::filesystem::path& folder, ServerLimits limits = {}) : folder_(folder) {
    config_.listenHost = "127.0.0.1";
    config_.listenPort = 0;
    config_.data = folder / "data";
    config_.web = folder / "web";
    config_.limits = limits;
    std::filesystem::create_directories(config_.data);
    if (!std::filesystem::exists(config_.web)) writeWebFolder(config_.web);
  }
  ~TestServer() { stop(); }

  ServerConfig& config() { return config_; }

  void start() {
    web_ = loadWebFiles(config_.web);
    worker_ = std::make_unique<StoreWorker>(
        openSqliteStore(config_.data / "games.sqlite3", config_.durable, config_.limits.storeBytes),
        [this](std::function<void()> f) { asio::post(io_, std::move(f)); });
    log_ = std::make_unique<ServerLog>(logText_);
    rooms_ = std::make_unique<Rooms>(*worker_, config_.limits, *log_,
                                     [this](std::function<void()> f) { asio::post(io_, std::move(f)); });
    http_ = std::make_unique<HttpServer>(io_, config_, *rooms_, web_, *worker_, *log_);
    http_->start();
    port_ = http_->port();
    work_.emplace(io_.get_executor());
    thread_ = std::thread([this] { io_.run(); });
  }

  void stop() {
    if (!thread_.joinable()) return;
    asio::post(io_, [this] {
      http_->stop();
      io_.stop();
    });
    thread_.join();
    worker_->stop();
    http_.reset();
    rooms_.reset();
    worker_.reset();
    io_.restart();
  }

  // Runs `f` on the server's thread and waits for its answer.
  template <class F>
  auto onServer(F f) {
    std::packaged_task<decltype(f())()> task(std::move(f));
    auto answer = task.get_future();
    asio::post(io_, [&task] { task(); });
    return answer.get();
  }

  std::uint16_t port() const { return port_; }
  std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string log() const { return logText_.str(); }
  Rooms& rooms() { return *rooms_; }
  void reloadTls() {
    onServer([this] {
      http_->reloadTls();
      return 0;
    });
  }

 private:
  std::filesystem::path folder_;
  ServerConfig config_;
  asio::io_context io_{1};
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work_;
  WebFiles web_;
  std::ostringstream logText_;
  std::unique_ptr<ServerLog> log_;
  std::unique_ptr<StoreWorker> worker_;
  std::unique_ptr<Rooms> rooms_;
  std::unique_ptr<HttpServer> http_;
  std::thread thread_;
  std::uint16_t port_ = 0;
};

struct HttpAnswer {
  int status = 0;
  std::string body;
  http::response<http::string_body> response;
};

inline HttpAnswer request(std::uint16_t port, http::verb verb, const std::string& target,
                          std::initializer_list<std::pair<std::string, std::string>> fields = {}) {
  asio::io_context io;
  beast::tcp_stream stream(io);
  stream.expires_after(std::chrono::seconds(10));
  stream.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
  http::request<http::string_body> req{verb, target, 11};
  req.set(http::field::host, "127.0.0.1:" + std::to_string(port));
  for (const auto& [name, value] : fields) req.set(name, value);
  req.prepare_payload();
  http::write(stream, req);
  beast::flat_buffer buffer;
  HttpAnswer a;
  http::response_parser<http::string_body> parser;
  if (verb == http::verb::head) parser.skip(true);
  http::read(stream, buffer, parser);
  a.response = parser.release();
  a.status = static_cast<int>(a.response.result_int());
  a.body = a.response.body();
  return a;
}

// The code of a new game, made over HTTP.
inline std::string newGame(std::uint16_t port, const std::string& pace = "live") {
  const HttpAnswer a = request(port, http::verb::post, "/new?pace=" + pace);
  const std::size_t at = a.body.find("\"code\":\"");
  if (a.status != 201 || at == std::string::npos) return {};
  return a.body.substr(at + 8, 16);
}

// A WebSocket player or watcher; every wait is bounded.
class Client {
 public:
  // Opens /g/CODE/ws (or `path`); false, with the HTTP status, when refused.
  bool open(std::uint16_t port, const std::string& path, const std::string& origin = "") {
    beast::get_lowest_layer(ws_).expires_after(std::chrono::seconds(10));
    beast::get_lowest_layer(ws_).connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
    ws_.set_option(websocket::stream_base::decorator([origin](websocket::request_type& r) {
      if (!origin.empty()) r.set(http::field::origin, origin);
    }));
    websocket::response_type res;
    beast::error_code e;
    ws_.handshake(res, "127.0.0.1:" + std::to_string(port), path, e);
    status = static_cast<int>(res.result_int());
    beast::get_lowest_layer(ws_).expires_never();
    return !e;
  }
  void send(const std::string& line) { ws_.write(asio::buffer(line)); }
  // The next line, or nothing when the connection closed or none came in
  // time (after which the connection is of no more use).
  std::optional<std::string> read(std::chrono::milliseconds most = std::chrono::seconds(5)) {
    if (closed) return std::nullopt;
    beast::flat_buffer buffer;
    beast::error_code error;
    bool done = false;
    ws_.async_read(buffer, [&](beast::error_code e, std::size_t) {
      error = e;
      done = true;
    });
    io_.restart();
    io_.run_for(most);
    if (!done) {
      beast::get_lowest_layer(ws_).cancel();
      io_.restart();
      io_.run();
      closed = true;
      return std::nullopt;
    }
    if (error) {
      closed = true;
      return std::nullopt;
    }
    return beast::buffers_to_string(buffer.data());
  }
  // Reads until a line starting with `head` (returned) or the end.
  std::optional<std::string> readUntil(const std::string& head) {
    for (;;) {
      auto line = read();
      if (!line || line->rfind(head, 0) == 0) return line;
    }
  }
  // Reads lines until the server closes; true when it did.
  bool closesSoon() {
    for (int i = 0; i < 10000; ++i)
      if (!read()) return true;
    return false;
  }

  int status = 0;
  bool closed = false;

 private:
  asio::io_context io_;
  websocket::stream<beast::tcp_stream> ws_{io_};
};

inline std::string hello(const std::string& wish, const std::string& code, const std::string& secret = "") {
  net::Hello h;
  h.program = VASTARON_VERSION;
  h.wish = wish == "watch" ? net::Wish::watch : net::Wish::join;
  h.code = code;
  h.secret = secret;
  return net::formatLine(h);
}

inline net::Welcome parseWelcome(const std::string& line) { return std::get<net::Welcome>(net::parseLine(line)); }

}  // namespace vastaron::server::testing
