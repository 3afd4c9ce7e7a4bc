// The game server's load tool: plays N games against a running server, both
// seats real WebSocket clients, player 1 typing K keys a second in each, and
// prints how long each key took to reach player 2; beside it the same number
// of connections typing as fast to a bare WebSocket echo server of the same
// library, in this process. With --pid it also prints the server's resident
// memory per live game, and what stays once every player has gone.
//
//   vastaron_server_load --port P [--games N] [--seconds S] [--rate K] [--pid PID] [--threads T]
//
// The server must let one address make N games and hold 2N connections:
// its [limits] creations-burst, joins-burst and connections-per-address.
#include <algorithm>
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// port 0 is refused by main, and pid 0 leaves the memory figures out. rate is a divisor in type()
// and run(), and threads sets how many contexts the games are dealt over, so both must be at least
// 1.
struct Settings {
  std::uint16_t port = 0;
  int games = 100, seconds = 10, rate = 10, threads = 4;
  long pid = 0;
};

// Shared by the games of one run, which live on several threads: the mutex guards micros, while
// the two counters are atomic because run() polls them as the games connect.
struct Results {
  std::mutex mutex;
  std::vector<double> micros;
  std::atomic<int> ready{0}, failed{0};
  // A game hands over its times in one batch from finish(), so the lock is not taken for each key
  // and does not disturb the timing.
  void add(const std::vector<double>& v) {
    std::lock_guard lock(mutex);
    micros.insert(micros.end(), v.begin(), v.end());
  }
};

using Socket = websocket::stream<beast::tcp_stream>;

// One game: player 1 types, player 2 reads; or, against the echo server, one
// connection that types and reads its own keys back.
struct Game : std::enable_shared_from_this<Game> {
  // Both sockets and the timer get the same io_context, which run() drives with a single thread.
  // The handlers of one game therefore never overlap, and its fields need no lock.
  Game(asio::io_context& io, const Settings& s, Results& r) : io(io), s(s), results(r), one(io), two(io), tick(io) {}
  asio::io_context& io;
  const Settings& s;
  Results& results;
  Socket one, two;
  asio::steady_timer tick;
  std::string code;
  bool echo = false, writing = false;
  // Number of the last key typed. It travels inside the key line and is the index into sent when
  // the line comes back.
  std::uint64_t poll = 0;
  std::vector<std::string> queue;
  // Keys on their way, with the time each was typed. Those still here at finish() add nothing to
  // micros, so a lost key shows as a lower count and not as a long time.
  std::unordered_map<std::uint64_t, Clock::time_point> sent;
  std::vector<double> micros;
  beast::flat_buffer buffer;
  Clock::time_point until;

  // Opens TCP, then does the WebSocket handshake, then calls then. Each handler holds self, so the
  // game outlives the pending operation; an error at either step counts the game as failed and
  // ends the chain.
  void connect(Socket& ws, std::uint16_t port, const std::string& path, std::function<void()> then) {
    beast::get_lowest_layer(ws).async_connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port),
                                              [this, &ws, path, then, self = shared_from_this()](beast::error_code e) {
                                                if (e) return fail();
                                                // Without this, Nagle's algorithm could hold a small
                                                // key message back until an earlier one is
                                                // acknowledged, and that wait would be measured as
                                                // relay time.
                                                beast::get_lowest_layer(ws).socket().set_option(tcp::no_delay(true));
                                                ws.async_handshake("127.0.0.1", path,
                                                                   [this, then, self](beast::error_code e) {
                                                                     if (e) return fail();
                                                                     then();
                                                                   });
                                              });
  }
  void greet(Socket& ws, std::function<void()> then) {
    // async_write does not copy the bytes, so the handler's capture of line keeps them alive until
    // the write is done.
    auto line = std::make_shared<std::string>("vastaron-net 2 " VASTARON_VERSION " join " + code);
    ws.async_write(asio::buffer(*line),
                   [this, &ws, line, then, self = shared_from_this()](beast::error_code e, std::size_t) {
                     if (e) return fail();
                     auto in = std::make_shared<beast::flat_buffer>();
                     // The greeting is read into a buffer of its own, which leaves the game's
                     // buffer empty for read().
                     ws.async_read(*in, [this, in, then, self](beast::error_code e, std::size_t) {
                       if (e || beast::buffers_to_string(in->data()).rfind("welcome ", 0) != 0) return fail();
                       then();
                     });
                   });
  }
  // The second seat connects only after the first has been welcomed, so one joins before two. The
  // game counts as ready once, when both seats are in.
  void startServerGame() {
    connect(one, s.port, "/g/" + code + "/ws", [this] {
      greet(one, [this] {
        connect(two, s.port, "/g/" + code + "/ws", [this] { greet(two, [this] { ++results.ready; }); });
      });
    });
  }
  void startEcho(std::uint16_t port) {
    echo = true;
    connect(one, port, "/", [this] { ++results.ready; });
  }
  void fail() { ++results.failed; }

  // Starts listening before the first key is typed. The offset delays only that first key; end is
  // the same moment for the whole run.
  void play(Clock::time_point end, Clock::duration offset) {
    until = end;
    read();
    tick.expires_after(offset);
    tick.async_wait([this, self = shared_from_this()](beast::error_code e) {
      if (!e) type();
    });
  }
  void type() {
    if (Clock::now() >= until) return finish();
    ++poll;
    // The clock starts before the key is queued, so time spent waiting behind an unfinished write
    // is part of the result.
    sent[poll] = Clock::now();
    queue.push_back("key " + std::to_string(poll) + " 1 a");
    // A WebSocket stream allows one async_write at a time. While one is pending the key just waits
    // in queue, and the handler in write() sends it on.
    if (!writing) write();
    // Counted from the last due time and not from now, so a late handler does not slow the typing:
    // at rate 10 the keys stay due 100,000 us apart.
    tick.expires_at(tick.expiry() + std::chrono::microseconds(1'000'000 / s.rate));
    tick.async_wait([this, self = shared_from_this()](beast::error_code e) {
      if (!e) type();
    });
  }
  void write() {
    writing = true;
    one.async_write(asio::buffer(queue.front()), [this, self = shared_from_this()](beast::error_code e, std::size_t) {
      writing = false;
      queue.erase(queue.begin());
      if (!e && !queue.empty()) write();
    });
  }
  void read() {
    Socket& from = echo ? one : two;
    from.async_read(buffer, [this, self = shared_from_this()](beast::error_code e, std::size_t) {
      // Also the normal end of the loop: finish() closes the socket, which completes the pending
      // read with an error.
      if (e) return;
      const std::string line = beast::buffers_to_string(buffer.data());
      buffer.consume(buffer.size());
      if (line.rfind("key ", 0) == 0) {
        // For "key 12 1 a" the next space is at index 6, so two characters from index 4 give 12.
        const std::uint64_t p = std::stoull(line.substr(4, line.find(' ', 4) - 4));
        const auto it = sent.find(p);
        // A number that is not waiting is ignored, so a repeated line cannot count a key twice.
        if (it != sent.end()) {
          micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - it->second).count());
          sent.erase(it);
        }
      }
      read();
    });
  }
  // Closes the TCP sockets without a WebSocket closing handshake. An echo game never opened two,
  // and the error code is ignored.
  void finish() {
    results.add(micros);
    beast::error_code ignored;
    beast::get_lowest_layer(one).socket().close(ignored);
    beast::get_lowest_layer(two).socket().close(ignored);
  }
};

// A bare echo server of the same library.
struct EchoSession : std::enable_shared_from_this<EchoSession> {
  // Only the pending handlers own a session; when an error ends the chain, the last reference goes
  // and the socket with it.
  explicit EchoSession(tcp::socket s) : ws(std::move(s)) {}
  Socket ws;
  beast::flat_buffer buffer;
  void run() {
    beast::get_lowest_layer(ws).socket().set_option(tcp::no_delay(true));
    ws.async_accept([self = shared_from_this()](beast::error_code e) {
      if (!e) self->read();
    });
  }
  void read() {
    ws.async_read(buffer, [self = shared_from_this()](beast::error_code e, std::size_t) {
      if (e) return;
      self->ws.text(true);
      self->ws.async_write(self->buffer.data(), [self](beast::error_code e, std::size_t) {
        // The write sends straight from buffer, so it is emptied only now. Left full, the next
        // read would append to the old message and echo both.
        self->buffer.consume(self->buffer.size());
        if (!e) self->read();
      });
    });
  }
};

// Accepts one connection and then arms itself again. The acceptor is held by reference and must
// outlive the thread that runs its context.
void acceptEcho(tcp::acceptor& a) {
  a.async_accept([&a](beast::error_code e, tcp::socket s) {
    if (!e) std::make_shared<EchoSession>(std::move(s))->run();
    acceptEcho(a);
  });
}

// Makes a game with a blocking request and returns its code, or an empty string when the reply has
// no code field. Connection errors throw.
std::string newGame(std::uint16_t port) {
  asio::io_context io;
  beast::tcp_stream stream(io);
  stream.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
  http::request<http::string_body> req{http::verb::post, "/new?pace=live", 11};
  req.set(http::field::host, "127.0.0.1");
  req.prepare_payload();
  http::write(stream, req);
  beast::flat_buffer b;
  http::response<http::string_body> res;
  http::read(stream, b, res);
  // The text searched for is 8 characters long, so the 16 characters of the code start at at + 8.
  const std::size_t at = res.body().find("\"code\":\"");
  return at == std::string::npos ? std::string() : res.body().substr(at + 8, 16);
}

// Reads Linux's /proc; gives -1 when the process is gone or has no VmRSS line.
long residentKb(long pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// Sorts the caller's vector in place. With 5 values and p 0.5 the index is 2.5 cut to 2, the
// middle one; the min keeps p = 1 inside the vector.
double percentile(std::vector<double>& v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// Runs the games on the threads until they have played; the keys' times.
std::vector<double> run(const Settings& s, std::vector<std::unique_ptr<asio::io_context>>& ios,
                        const std::function<void(Game&)>& start, const char* what,
                        const std::function<void()>& midway = {}) {
  Results results;
  std::vector<std::shared_ptr<Game>> games;
  for (int i = 0; i < s.games; ++i) {
    auto& io = *ios[static_cast<std::size_t>(i) % ios.size()];
    games.push_back(std::make_shared<Game>(io, s, results));
  }
  std::vector<std::thread> threads;
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> work;
  for (auto& io : ios) {
    // The contexts serve both runs, and the stop() that ended the first would make run() return at
    // once without this.
    io->restart();
    // Keeps io->run() from returning while a context has nothing pending, as before the first
    // post.
    work.push_back(asio::make_work_guard(*io));
    threads.emplace_back([&io] { io->run(); });
  }
  for (auto& g : games) asio::post(g->io, [g, &start] { start(*g); });
  // A game that neither connects nor fails holds the run up for at most two minutes.
  const auto deadline = Clock::now() + std::chrono::seconds(120);
  while (results.ready + results.failed < s.games && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::fprintf(stderr, "%s: %d games ready, %d failed\n", what, results.ready.load(), results.failed.load());
  const auto end = Clock::now() + std::chrono::seconds(s.seconds);
  for (std::size_t i = 0; i < games.size(); ++i) {
    auto g = games[i];
    // Spreads the first keys over one typing interval: with 100 games at rate 10, game 50 starts
    // 50,000 us in, half of the 100 ms between keys.
    const auto offset = std::chrono::microseconds(static_cast<long>(i * 1'000'000 / s.rate / games.size()));
    asio::post(g->io, [g, end, offset] { g->play(end, offset); });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500 * s.seconds));
  if (midway) midway();
  // The second half of the playing time plus half a second, in which the games reach finish() and
  // hand in their times.
  std::this_thread::sleep_for(std::chrono::milliseconds(500 * s.seconds + 500));
  work.clear();
  for (auto& io : ios) io->stop();
  // After the join no thread can still be adding, so micros is read without the lock.
  for (auto& t : threads) t.join();
  games.clear();
  return results.micros;
}

}  // namespace

int main(int argc, char** argv) {
  Settings s;
  // Arguments are taken in pairs: an unknown name is skipped with its value, and a last argument
  // without a value is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    const long v = std::stol(argv[i + 1]);
    if (a == "--port")
      s.port = static_cast<std::uint16_t>(v);
    else if (a == "--games")
      s.games = static_cast<int>(v);
    else if (a == "--seconds")
      s.seconds = static_cast<int>(v);
    else if (a == "--rate")
      s.rate = static_cast<int>(v);
    else if (a == "--threads")
      s.threads = static_cast<int>(v);
    else if (a == "--pid")
      s.pid = v;
  }
  if (s.port == 0) {
    std::cerr << "usage: vastaron_server_load --port P [--games N] [--seconds S] [--rate K] [--pid PID]\n";
    return 2;
  }
  std::vector<std::unique_ptr<asio::io_context>> ios;
  for (int i = 0; i < s.threads; ++i) ios.push_back(std::make_unique<asio::io_context>(1));

  // The yardstick: the echo server on a thread of its own, as the server has one.
  asio::io_context echoIo(1);
  // Port 0 lets the system pick a free one, which local_endpoint() reports below.
  tcp::acceptor echo(echoIo, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  acceptEcho(echo);
  std::thread echoThread([&] { echoIo.run(); });
  const std::uint16_t echoPort = echo.local_endpoint().port();
  std::vector<double> bare = run(
      s, ios, [echoPort](Game& g) { g.startEcho(echoPort); }, "echo");
  echoIo.stop();
  echoThread.join();

  const long before = s.pid ? residentKb(s.pid) : -1;
  std::vector<std::string> codes;
  // The games are made before the run, so these blocking requests take no part in the key times.
  for (int i = 0; i < s.games; ++i) codes.push_back(newGame(s.port));
  long during = -1;
  int next = 0;
  const long pid = s.pid;
  std::vector<double> relayed = run(
      s, ios,
      [&codes, &next](Game& g) {
        g.code = codes[static_cast<std::size_t>(next++)];
        g.startServerGame();
      },
      "server", [&during, pid] { during = pid ? residentKb(pid) : -1; });
  // Gives the server a second to notice the closed connections before its memory is read again.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const long afterGames = s.pid ? residentKb(s.pid) : -1;

  std::printf("games %d, keys per second per game %d, seconds %d\n", s.games, s.rate, s.seconds);
  std::printf("echo server:  %zu keys, p50 %.0f us, p99 %.0f us\n", bare.size(), percentile(bare, 0.5),
              percentile(bare, 0.99));
  std::printf("game server:  %zu keys, p50 %.0f us, p99 %.0f us\n", relayed.size(), percentile(relayed, 0.5),
              percentile(relayed, 0.99));
  // The difference of the two p99 values, not the p99 of differences between single keys.
  std::printf("added by the game server at p99: %.0f us\n", percentile(relayed, 0.99) - percentile(bare, 0.99));
  if (s.pid) {
    std::printf("server resident: %ld KB before, %ld KB while playing, %ld KB after every player left\n", before,
                during, afterGames);
    std::printf("per live game: %.1f KB (both seats' connections and the game)\n",
                static_cast<double>(during - before) / s.games);
  }
  return 0;
}
