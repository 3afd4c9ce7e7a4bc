// Several game servers sharing one PostgreSQL database behind HAProxy, all
// real programs started by the test: a throwaway cluster, the shipped HAProxy
// configuration (only its addresses changed), three server nodes. Two hundred
// games are played through HAProxy and one node is killed without warning
// half-way; every game must end with both seats' journals equal to each other
// and to the same games played straight on one node. It prints the games per
// node, the relay time through HAProxy and straight to a node, and how long a
// dead node's games took to resume.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>

#include "platform/net/net_protocol.h"
#include "server/pg_cluster.h"
#include "temp_dir.h"

extern char** environ;

namespace vastaron::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using testing::PgCluster;
using vastaron::testing::TempDir;

constexpr int kGames = 200;
constexpr int kTurns = 30;
// How long a game may take to find its players again after a node died.
constexpr auto kResumeBound = std::chrono::seconds(30);

// A program of the test's, its output in a file; `inherit` becomes its fd 3.
class Process {
 public:
  Process(std::vector<std::string> args, const std::filesystem::path& log, int inherit = -1) : log_(log) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, log_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    if (inherit >= 0) posix_spawn_file_actions_adddup2(&files, inherit, 3);
    if (posix_spawnp(&pid_, argv[0], &files, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&files);
  }
  ~Process() { end(SIGTERM); }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  void end(int signal) {
    if (pid_ == 0) return;
    ::kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
  }
  bool running() const { return pid_ != 0; }

  // The first match of `pattern`'s group in the log, waiting for it.
  std::string waitFor(const std::regex& pattern) const {
    for (int i = 0; i < 1000 && pid_ != 0; ++i) {
      std::ifstream in(log_);
      std::string line;
      while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_search(line, m, pattern)) return m[1];
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
  }

 private:
  std::filesystem::path log_;
  pid_t pid_ = 0;
};

// A server node on a port of its own choosing.
struct Node {
  std::unique_ptr<Process> process;
  std::uint16_t port = 0;
};

Node startNode(const std::filesystem::path& folder, const std::string& name, const std::string& store) {
  const auto data = folder / name;
  std::filesystem::create_directories(data / "web");
  std::ofstream(data / "web" / "index.html") << "<!doctype html><title>nodes</title>";
  // Every player of the test comes from the loopback address.
  std::ofstream(data / "server.ini")
      << "[server]\nbehind-proxy = yes\n[limits]\nconnections-per-address = 100000\ncreations-burst = 100000\n"
         "creations-per-minute = 100000\njoins-burst = 100000\n"
         "joins-per-minute = 100000\n";
  Node n;
  n.process = std::make_unique<Process>(
      std::vector<std::string>{VASTARON_SERVER_BINARY, "--listen", "127.0.0.1:0", "--data", data.string(), "--web",
                               (data / "web").string(), "--store", store, "--config", (data / "server.ini").string()},
      folder / (name + ".log"));
  const std::string port = n.process->waitFor(std::regex("listening .* port=([0-9]+)"));
  n.port = port.empty() ? 0 : static_cast<std::uint16_t>(std::stoi(port));
  return n;
}

// A listening socket on any free loopback port, handed to HAProxy.
struct Listener {
  asio::io_context io;
  tcp::acceptor acceptor{io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)};
  std::uint16_t port() const { return acceptor.local_endpoint().port(); }
};

// The shipped configuration with the test's addresses in it.
std::string haproxyConfig(const std::vector<Node>& nodes) {
  std::ifstream in(VASTARON_HAPROXY_CONFIG);
  std::stringstream text;
  text << in.rdbuf();
  std::string config = text.str();
  auto swap = [&config](const std::string& from, const std::string& to) {
    const auto at = config.find(from);
    if (at == std::string::npos) throw std::runtime_error("the shipped configuration has no " + from);
    config.replace(at, from.size(), to);
  };
  swap("bind 127.0.0.1:8640", "bind fd@3");
  for (std::size_t i = 0; i < nodes.size(); ++i)
    swap("127.0.0.1:" + std::to_string(8641 + i), "127.0.0.1:" + std::to_string(nodes[i].port));
  return config;
}

// Runs `io` until `done` or `most` has passed; false on the time running out,
// with the stream's operations cancelled.
template <class Stream>
bool runBounded(asio::io_context& io, Stream& stream, const bool& done, std::chrono::milliseconds most) {
  io.restart();
  io.run_for(most);
  if (done) return true;
  beast::get_lowest_layer(stream).cancel();
  io.restart();
  io.run();
  return false;
}

std::string httpPost(std::uint16_t port, const std::string& target) {
  asio::io_context io;
  beast::tcp_stream stream(io);
  http::request<http::string_body> req{http::verb::post, target, 11};
  req.set(http::field::host, "127.0.0.1");
  req.prepare_payload();
  beast::flat_buffer buffer;
  http::response<http::string_body> res;
  bool done = false;
  beast::error_code error;
  stream.async_connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), [&](beast::error_code e) {
    if (e) return error = e, void(done = true);
    http::async_write(stream, req, [&](beast::error_code e, std::size_t) {
      if (e) return error = e, void(done = true);
      http::async_read(stream, buffer, res, [&](beast::error_code e, std::size_t) { error = e, done = true; });
    });
  });
  if (!runBounded(io, stream, done, std::chrono::seconds(10)) || error) return {};
  const std::size_t at = res.body().find("\"code\":\"");
  if (res.result_int() != 201 || at == std::string::npos) return {};
  return res.body().substr(at + 8, res.body().find('"', at + 8) - at - 8);
}

// One seat's connection; every wait is bounded, and any failure leaves it
// closed for the caller to rejoin.
class Seat {
 public:
  // Greets and reads the welcome and the journal; false when refused or cut.
  bool join(std::uint16_t port, const std::string& code, const std::string& secret) {
    ws_.reset();
    io_.restart();
    ws_ = std::make_unique<websocket::stream<beast::tcp_stream>>(io_);
    journal.clear();
    websocket::response_type res;
    bool done = false;
    beast::error_code error;
    auto& tcpLayer = beast::get_lowest_layer(*ws_);
    tcpLayer.async_connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), [&](beast::error_code e) {
      if (e) return error = e, void(done = true);
      ws_->async_handshake(res, "127.0.0.1", "/g/" + code + "/ws",
                           [&](beast::error_code e) { error = e, done = true; });
    });
    if (!runBounded(io_, *ws_, done, std::chrono::seconds(5)) || error) return close(), false;
    node = std::string(res["X-Served-By"]);
    if (!send(std::string("vastaron-net 2 ") + VASTARON_VERSION + " join " + code +
              (secret.empty() ? "" : " " + secret)))
      return close(), false;
    const auto first = read();
    if (!first || first->rfind("welcome ", 0) != 0) return false;
    net::Welcome w;
    try {
      w = std::get<net::Welcome>(net::parseLine(*first));
    } catch (const std::exception&) {
      return close(), false;
    }
    if (!w.secret.empty()) this->secret = w.secret;
    player = w.player;
    if (w.history == 0) return true;
    const std::string end = "mark " + std::to_string(w.history);
    for (auto line = read(); line; line = read()) {
      if (*line == end) return true;
      journal.push_back(*line);
    }
    return false;
  }

  bool send(const std::string& line) {
    if (!ws_) return false;
    beast::error_code e;
    ws_->write(asio::buffer(line), e);
    return !e;
  }

  std::optional<std::string> read(std::chrono::milliseconds most = std::chrono::seconds(5)) {
    if (!ws_) return std::nullopt;
    beast::flat_buffer buffer;
    beast::error_code error;
    bool done = false;
    ws_->async_read(buffer, [&](beast::error_code e, std::size_t) {
      error = e;
      done = true;
    });
    if (!runBounded(io_, *ws_, done, most) || error) {
      ws_.reset();
      return std::nullopt;
    }
    return beast::buffers_to_string(buffer.data());
  }

  void close() { ws_.reset(); }

  std::string secret, node;
  int player = 0;
  std::vector<std::string> journal;  // as the last welcome brought it

 private:
  asio::io_context io_;
  std::unique_ptr<websocket::stream<beast::tcp_stream>> ws_;
};

// A game's lines as they must be stored: seats take turns, each turn a key
// and every fifth turn a hash too, then the seat's mark.
struct ScriptLine {
  int seat, turn;
  std::string text;
};

std::vector<ScriptLine> gameScript(int game) {
  std::vector<ScriptLine> out;
  for (int t = 0; t < kTurns; ++t) {
    const int seat = t % 2 + 1;
    const std::string poll = std::to_string(10 * (t + 1));
    out.push_back({seat, t, "key " + poll + " " + std::to_string(seat) + " " + char('a' + (game * 7 + t) % 26)});
    if (t % 5 == 4) {
      char hash[17];
      std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(game) * 1000003ULL + t);
      out.push_back({seat, t, "hash " + poll + " " + hash});
    }
  }
  return out;
}

struct GameResult {
  std::string problem;                               // "" when it played through
  std::array<std::vector<std::string>, 2> journals;  // each seat's, read at the end
  std::vector<double> relayMs;                       // turns that went straight through
  std::string node;                                  // where it was first served
  int resumes = 0;
  std::optional<double> resumedMs;  // after the node died, the first rejoin of both seats
};

struct PlayRun {
  std::atomic<int> turnsPlayed{0}, gamesOver{0};
  std::atomic<bool> killed{false};
  Clock::time_point killedAt;
};

// Plays one game from start to end through `port`, rejoining both seats
// whenever either is cut off.
GameResult playGame(std::uint16_t port, int game, PlayRun& run) {
  GameResult r;
  const std::vector<ScriptLine> script = gameScript(game);
  std::string code;
  try {
    code = httpPost(port, "/new?pace=live");
  } catch (const std::exception& e) {
    r.problem = std::string("no new game: ") + e.what();
    return r;
  }
  if (code.empty()) return r.problem = "no new game", r;
  Seat seats[2];
  if (!seats[0].join(port, code, "") || !seats[1].join(port, code, "") || seats[0].player != 1)
    return r.problem = "not seated", r;
  r.node = seats[0].node;

  // Both seats back, on one node, each with the journal; where it ends.
  auto rejoin = [&]() -> std::optional<std::size_t> {
    const auto began = Clock::now();
    ++r.resumes;
    while (Clock::now() - began < kResumeBound) {
      seats[0].close(), seats[1].close();
      if (seats[0].join(port, code, seats[0].secret) && seats[1].join(port, code, seats[1].secret) &&
          seats[0].node == seats[1].node && seats[0].journal == seats[1].journal)
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (Clock::now() - began >= kResumeBound) return std::nullopt;
    if (run.killed && !r.resumedMs)
      r.resumedMs = std::chrono::duration<double, std::milli>(Clock::now() - run.killedAt).count();
    return seats[0].journal.size();
  };

  std::size_t next = 0;  // the first script line not yet known stored
  while (next < script.size()) {
    const int turn = script[next].turn;
    const int mover = script[next].seat - 1;
    Seat& other = seats[1 - mover];
    std::size_t end = next;
    while (end < script.size() && script[end].turn == turn) ++end;
    const auto sent = Clock::now();
    bool ok = true;
    for (std::size_t i = next; i < end && ok; ++i) ok = seats[mover].send(script[i].text);
    ok = ok && seats[mover].send("mark " + std::to_string(10 * (turn + 1)));
    // The other seat sees this turn's lines, in order, and nothing else.
    for (std::size_t i = next; i < end && ok;) {
      const auto line = other.read();
      if (!line) {
        ok = false;
      } else if (line->rfind("mark ", 0) == 0) {
        continue;
      } else if (*line != script[i].text) {
        return r.problem = "seat " + std::to_string(2 - mover) + " got " + *line + " for " + script[i].text, r;
      } else {
        if (i == next) r.relayMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        ++i;
      }
    }
    if (ok) {
      next = end;
      ++run.turnsPlayed;
      continue;
    }
    const auto stored = rejoin();
    if (!stored) return r.problem = "its seats did not meet again", r;
    for (std::size_t i = 0; i < *stored; ++i)
      if (i >= script.size() || seats[0].journal[i] != script[i].text)
        return r.problem = "the journal after a rejoin is not the game's", r;
    next = *stored;
  }
  // Each seat as a program started again reads the whole journal.
  for (int s = 0; s < 2; ++s) {
    seats[s].close();
    if (!seats[s].join(port, code, seats[s].secret)) return r.problem = "the last rejoin failed", r;
    r.journals[static_cast<std::size_t>(s)] = seats[s].journal;
  }
  return r;
}

std::vector<GameResult> playAll(std::uint16_t port, PlayRun& run) {
  std::vector<GameResult> results(kGames);
  std::vector<std::thread> threads;
  for (int g = 0; g < kGames; ++g)
    threads.emplace_back([&, g] {
      results[static_cast<std::size_t>(g)] = playGame(port, g, run);
      ++run.gamesOver;
    });
  for (auto& t : threads) t.join();
  return results;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

std::vector<double> allRelays(const std::vector<GameResult>& results) {
  std::vector<double> all;
  for (const auto& r : results) all.insert(all.end(), r.relayMs.begin(), r.relayMs.end());
  return all;
}

TEST(Cluster, TwoHundredGamesThroughHaproxyOutliveANodeKilledMidWay) {
  PgCluster* pg = PgCluster::shared();
  if (!pg) GTEST_SKIP() << "no PostgreSQL cluster: " << PgCluster::why();
  if (std::system("command -v haproxy >/dev/null") != 0) GTEST_SKIP() << "no haproxy (Debian package haproxy)";
  TempDir dir("cluster");

  // The same games straight on one node.
  std::vector<GameResult> alone;
  {
    Node one = startNode(dir.path, "alone", pg->freshDatabase());
    ASSERT_NE(one.port, 0);
    PlayRun run;
    alone = playAll(one.port, run);
  }

  const std::string store = pg->freshDatabase();
  std::vector<Node> nodes;
  for (int i = 1; i <= 3; ++i) {
    nodes.push_back(startNode(dir.path, "node" + std::to_string(i), store));
    ASSERT_NE(nodes.back().port, 0);
  }
  std::ofstream(dir.path / "haproxy.cfg") << haproxyConfig(nodes);
  Listener front;
  Process haproxy({"haproxy", "-db", "-f", (dir.path / "haproxy.cfg").string()}, dir.path / "haproxy.log",
                  front.acceptor.native_handle());
  // Until its health checks have seen the nodes up.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));

  PlayRun run;
  std::vector<GameResult> results;
  std::thread players([&] { results = playAll(front.port(), run); });
  while (run.turnsPlayed < kGames * kTurns / 2 && run.gamesOver < kGames)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  run.killedAt = Clock::now();
  run.killed = true;
  nodes[0].process->end(SIGKILL);
  players.join();

  std::map<std::string, int> perNode;
  std::vector<double> resumed;
  int onDeadNode = 0;
  for (int g = 0; g < kGames; ++g) {
    const GameResult& r = results[static_cast<std::size_t>(g)];
    const GameResult& a = alone[static_cast<std::size_t>(g)];
    ASSERT_EQ(r.problem, "") << "game " << g;
    ASSERT_EQ(a.problem, "") << "game " << g << " on one node";
    EXPECT_EQ(r.journals[0], r.journals[1]) << "game " << g;
    EXPECT_EQ(r.journals[0], a.journals[0]) << "game " << g;
    EXPECT_EQ(r.journals[0].size(), gameScript(g).size()) << "game " << g;
    ++perNode[r.node];
    if (r.node == "node1") ++onDeadNode;
    if (r.resumedMs) resumed.push_back(*r.resumedMs);
  }
  EXPECT_GT(onDeadNode, 0) << "the killed node served no game";
  EXPECT_GE(resumed.size(), static_cast<std::size_t>(onDeadNode) / 2) << "few of the dead node's games rejoined";

  std::printf("games per node:");
  for (const auto& [node, count] : perNode) std::printf(" %s=%d", node.c_str(), count);
  std::printf("\nrelay time p50/p99: through HAProxy %.2f/%.2f ms, straight to a node %.2f/%.2f ms\n",
              percentile(allRelays(results), 0.5), percentile(allRelays(results), 0.99),
              percentile(allRelays(alone), 0.5), percentile(allRelays(alone), 0.99));
  std::printf("the dead node's games resumed: %zu games, after %.0f ms (median) and %.0f ms (last)\n", resumed.size(),
              percentile(resumed, 0.5), percentile(resumed, 1.0));
}

}  // namespace
}  // namespace vastaron::server
