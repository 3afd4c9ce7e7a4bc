// Real programs playing one game over localhost: two headless sides with their
// own key scripts end with the same files as one program typing all the keys;
// a watcher sees the same end; a joiner killed in the middle comes back and
// the game ends the same; a changed key is found at the next change of turn;
// connections that are not right are refused while the game goes on.
// POSIX only: the programs are spawned, killed and waited for with POSIX calls.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "net/hostile_client.h"
#include "platform/net/net_protocol.h"
#include "platform/net/websocket_link.h"
#include "temp_dir.h"

extern char** environ;

namespace vastaron::net {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Player 1 types the title, the overview, F1 5 (save at the end of the
// round) and its turns; player 2 its turns and, at the end of the first
// round, the save into slot 1.
const std::string kHostKeys = "  {F1}5 0000Q0000Q";
const std::string kJoinerKeys = "0000Q11 0000Q";
// The same game typed on one machine.
const std::string kAllKeys = "  {F1}5 0000Q0000Q11 0000Q0000Q";

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Program {
  pid_t pid = -1;
  fs::path output;

  Program(const std::vector<std::string>& args, fs::path out) : output(std::move(out)) {
    std::vector<std::string> all{VASTARON_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Program() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }

  // The exit status, or -1 when it has not ended in `most`.
  int wait(std::chrono::milliseconds most = 60s) {
    const auto deadline = std::chrono::steady_clock::now() + most;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(10ms);
    }
    return -1;
  }
  void killNow() {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
  }
  std::string text() const { return readText(output); }
  // Waits for `what` to appear in the program's output.
  bool waitFor(const std::string& what, std::chrono::milliseconds most = 30s) const {
    const auto deadline = std::chrono::steady_clock::now() + most;
    while (std::chrono::steady_clock::now() < deadline) {
      if (text().find(what) != std::string::npos) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }
};

// A host started headless on a free port, with its port read from its output.
struct Host {
  testing::TempDir dir{"net-host"};
  std::optional<Program> program;
  std::string port;

  explicit Host(const std::string& keys, const std::string& code = "TEST4242") {
    program.emplace(std::vector<std::string>{"--headless", "--host", "0", "--code", code, "--dir", dir.str(), "--out",
                                             dir.str(), "--record", (dir.path / "game.rec").string(), "--keys", keys},
                    dir.path / "stdout");
    const bool started = program->waitFor("hosting a game on port ");
    const std::string out = program->text();
    const auto at = out.find("on port ");
    if (started) port = out.substr(at + 8, out.find(',', at) - at - 8);
  }
  std::string address() const { return "127.0.0.1:" + port; }
};

struct Side {
  testing::TempDir dir;
  std::optional<Program> program;

  Side(const std::string& how, const std::string& address, const std::string& keys,
       const std::string& code = "test4242")
      : dir("net-" + how.substr(2)) {
    start(how, address, keys, code);
  }
  // The same side started again in the same directory (its seat's secret is there).
  void start(const std::string& how, const std::string& address, const std::string& keys,
             const std::string& code = "test4242") {
    program.reset();
    std::vector<std::string> args{"--headless", how, address, "--code", code, "--dir", dir.str(), "--out", dir.str()};
    if (how == "--join") {
      args.insert(args.end(), {"--record", (dir.path / "game.rec").string(), "--keys", keys});
    }
    program.emplace(args, dir.path / "stdout");
  }
};

// The files one program typing every key leaves.
struct Solo {
  testing::TempDir dir{"net-solo"};
  Solo() {
    Program p({"--headless", "--dir", dir.str(), "--out", dir.str(), "--record", (dir.path / "game.rec").string(),
               "--keys", kAllKeys},
              dir.path / "stdout");
    EXPECT_EQ(p.wait(), 0) << p.text();
  }
};

// A file as the two sides must agree on it: a record's end line is left out,
// since it tells how each side's run ended (one by its script, the other when
// its peer left).
std::string comparedText(const fs::path& file) {
  std::string text = readText(file);
  if (file.extension() != ".rec") return text;
  const std::size_t last = text.rfind("\nend ");
  return last == std::string::npos ? text : text.substr(0, last + 1);
}

void expectSameFiles(const fs::path& a, const fs::path& b, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    ASSERT_TRUE(fs::exists(a / name)) << a / name;
    ASSERT_TRUE(fs::exists(b / name)) << b / name;
    EXPECT_EQ(comparedText(a / name), comparedText(b / name)) << name << " differs between " << a << " and " << b;
  }
}

// Lines between a joiner and its host, passed on through a link of its own so
// a test can change or hold them back.
class Relay {
 public:
  // `change` sees each line the joiner sends: it returns the line to pass on,
  // or nothing to hold it and everything after it back.
  Relay(const std::string& hostPort, std::function<std::optional<std::string>(const std::string&)> change)
      : front_(WebSocketLink::listen(0)), hostPort_(hostPort), change_(std::move(change)) {
    thread_ = std::thread([this] { run(); });
  }
  ~Relay() { stop(); }
  std::string address() const { return "127.0.0.1:" + std::to_string(front_->port()); }
  bool holding() const { return holding_; }
  void stop() {
    if (!thread_.joinable()) return;
    done_ = true;
    thread_.join();
    front_->shutdown(200ms);
    if (back_) back_->shutdown(200ms);
  }

 private:
  void run() {
    std::vector<LinkEvent> events;
    int joiner = 0;
    while (!done_) {
      events.clear();
      front_->take(events);
      for (auto& e : events) {
        if (e.kind == LinkEvent::Kind::opened && !back_) {
          joiner = e.connection;
          back_ = WebSocketLink::connect("127.0.0.1", static_cast<std::uint16_t>(std::stoi(hostPort_)));
        } else if (e.kind == LinkEvent::Kind::line && !holding_) {
          if (const auto line = change_(e.text))
            toHost_.push_back(*line);
          else
            holding_ = true;
        }
      }
      if (back_) {
        events.clear();
        back_->take(events);
        for (auto& e : events) {
          if (e.kind == LinkEvent::Kind::opened) hostConnection_ = e.connection;
          if (e.kind == LinkEvent::Kind::line && !holding_) front_->send(joiner, e.text);
        }
        if (hostConnection_) {
          for (const auto& line : toHost_) back_->send(hostConnection_, line);
          toHost_.clear();
        }
      }
      std::this_thread::sleep_for(1ms);
    }
  }

  std::unique_ptr<WebSocketLink> front_, back_;
  std::string hostPort_;
  std::function<std::optional<std::string>(const std::string&)> change_;
  std::thread thread_;
  std::atomic<bool> done_{false}, holding_{false};
  int hostConnection_ = 0;
  std::vector<std::string> toHost_;
};

TEST(NetPlay, TwoProgramsPlayOneGameAsOneProgramWouldAndAWatcherSeesItAll) {
  Solo solo;
  Host host(kHostKeys);
  ASSERT_FALSE(host.port.empty()) << host.program->text();
  Side watcher("--watch", host.address(), "");
  ASSERT_TRUE(watcher.program->waitFor("watching over the network")) << watcher.program->text();
  Side joiner("--join", host.address(), kJoinerKeys);

  EXPECT_EQ(host.program->wait(), 0) << host.program->text();
  EXPECT_EQ(joiner.program->wait(), 0) << joiner.program->text();
  EXPECT_EQ(watcher.program->wait(), 0) << watcher.program->text();
  // Player 1's script ends on its own turn; the others follow it to there.
  EXPECT_NE(host.program->text().find("ended: script"), std::string::npos) << host.program->text();
  EXPECT_NE(host.program->text().find("join with: vastaron --join "), std::string::npos) << host.program->text();
  EXPECT_NE(joiner.program->text().find("ended: peer left"), std::string::npos) << joiner.program->text();
  EXPECT_NE(watcher.program->text().find("ended: peer left"), std::string::npos) << watcher.program->text();

  expectSameFiles(host.dir.path, joiner.dir.path, {"state.sav", "VASTARON.SV1", "game.rec", "screen.txt"});
  expectSameFiles(host.dir.path, solo.dir.path, {"state.sav", "VASTARON.SV1", "game.rec"});
  expectSameFiles(host.dir.path, watcher.dir.path, {"screen.txt", "screen.png", "state.sav", "VASTARON.SV1"});
}

TEST(NetPlay, AJoinerKilledInTheMiddleRejoinsAndTheGameEndsTheSame) {
  Solo solo;
  Host host(kHostKeys);
  ASSERT_FALSE(host.port.empty()) << host.program->text();
  // The third key player 2 types is held back with everything after it.
  int joinerKeys = 0;
  Relay relay(host.port, [&](const std::string& line) -> std::optional<std::string> {
    if (line.rfind("key ", 0) == 0 && ++joinerKeys == 3) return std::nullopt;
    return line;
  });
  Side joiner("--join", relay.address(), kJoinerKeys);
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!relay.holding() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
  ASSERT_TRUE(relay.holding()) << joiner.program->text();
  joiner.program->killNow();
  relay.stop();
  ASSERT_TRUE(host.program->waitFor("waiting for a rejoin")) << host.program->text();
  // The same script again, from the same directory, whose seat's secret takes
  // the seat back on the first connection: the keys the host got from it are
  // not typed twice.
  joiner.start("--join", host.address(), kJoinerKeys);
  Side& again = joiner;
  EXPECT_EQ(host.program->wait(), 0) << host.program->text();
  EXPECT_EQ(again.program->wait(), 0) << again.program->text();
  EXPECT_EQ(again.program->text().find("refused"), std::string::npos) << again.program->text();
  EXPECT_EQ(host.program->text().find("went backwards"), std::string::npos) << host.program->text();
  expectSameFiles(host.dir.path, again.dir.path, {"state.sav", "VASTARON.SV1", "game.rec"});
  expectSameFiles(host.dir.path, solo.dir.path, {"state.sav", "VASTARON.SV1", "game.rec"});
}

TEST(NetPlay, AChangedKeyIsFoundAtTheNextChangeOfTurnAndBothSidesStop) {
  Host host(kHostKeys);
  ASSERT_FALSE(host.port.empty()) << host.program->text();
  bool changed = false;
  Relay relay(host.port, [&](const std::string& line) -> std::optional<std::string> {
    // Player 2's first skip reaches the host as an x.
    if (!changed && line.rfind("key ", 0) == 0 && line.back() == '0') {
      changed = true;
      return line.substr(0, line.size() - 1) + "x";
    }
    return line;
  });
  Side joiner("--join", relay.address(), kJoinerKeys);
  EXPECT_EQ(host.program->wait(), 1) << host.program->text();
  EXPECT_EQ(joiner.program->wait(), 1) << joiner.program->text();
  for (const Program* p : {&*host.program, &*joiner.program})
    EXPECT_NE(p->text().find("no longer agree about the game"), std::string::npos) << p->text();
  EXPECT_TRUE(fs::exists(host.dir.path / "vastaron-disagreement-player1.rec"));
  EXPECT_TRUE(fs::exists(joiner.dir.path / "vastaron-disagreement-player2.rec"));
  // Both name the same change of turn: the first after the changed key.
  const auto pollOf = [](const std::string& text) {
    const auto at = text.find("change of turn at poll ");
    return at == std::string::npos ? std::string() : text.substr(at + 23, text.find(')', at) - at - 23);
  };
  EXPECT_EQ(pollOf(host.program->text()), pollOf(joiner.program->text()));
  EXPECT_FALSE(pollOf(host.program->text()).empty());
}

// What a connection from `source` that sends `lines` gets back before the
// host closes it.
std::vector<std::string> answersTo(const std::string& port, const std::vector<std::string>& lines,
                                   const std::string& source) {
  hostile::HostileClient c(static_cast<std::uint16_t>(std::stoi(port)), source);
  if (!c.upgraded()) return {"(not upgraded)"};
  for (const auto& line : lines) c.send(line);
  if (!c.readUntilClosed()) c.lines.push_back("(still open)");
  return c.lines;
}

// Each case comes from an address of its own: a wrong code makes its source
// wait, which would refuse the next case unread.
TEST(NetPlay, ConnectionsThatAreNotRightAreRefusedAndTheGameGoesOn) {
  Solo solo;
  Host host(kHostKeys);
  ASSERT_FALSE(host.port.empty()) << host.program->text();
  const std::string hello = std::string("vastaron-net 2 ") + VASTARON_VERSION;
  const std::string unknown = "refused wrong code or no such game";
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> answers;
  };
  const Case cases[] = {
      {{hello + " join WRONG"}, {unknown}},
      {{hello + " watch WRONG"}, {unknown}},
      {{"GET / HTTP/1.1"}, {unknown}},
      {{"key 1 2 a"}, {unknown}},
      {{"vastaron-net 1 0.0.1 join TEST4242"},
       {std::string("refused this game is vastaron ") + VASTARON_VERSION +
        " (network protocol 2), yours is vastaron 0.0.1 (network protocol 1)"}},
      {{std::string(600, 'x')}, {}},  // longer than any line: cut off
  };
  int source = 10;
  for (const Case& c : cases)
    EXPECT_EQ(answersTo(host.port, c.lines, "127.0.0." + std::to_string(source++)), c.answers)
        << c.lines[0].substr(0, 40);

  // Once the seat is taken, with the code alone or a wrong secret it is
  // taken for everyone; watchers still come in.
  hostile::HostileClient seated(static_cast<std::uint16_t>(std::stoi(host.port)));
  seated.send(hello + " join TEST4242 " + std::string(32, 'a'));  // a secret of an earlier game: the seat is free
  seated.readLines(1);
  ASSERT_FALSE(seated.lines.empty());
  EXPECT_EQ(seated.lines[0].rfind("welcome 2 ", 0), 0u) << seated.lines[0];
  for (const std::string& secret : {std::string(), " " + std::string(32, 'a'), " " + std::string(32, 'b')})
    EXPECT_EQ(answersTo(host.port, {hello + " join TEST4242" + secret}, "127.0.0.30"),
              std::vector<std::string>{"refused this seat is taken"});
  EXPECT_EQ(answersTo(host.port, {hello + " watch TEST4242", "key 1 1 a"}, "127.0.0.31").at(0).rfind("welcome 2 ", 0),
            0u);
}

// The seat goes to the first who comes with the code, with a secret that
// only it gets; a player whose journal goes backwards is cut off, and its
// program, started with that secret in its directory, takes the seat back and
// plays the game to the end.
TEST(NetPlay, TheSeatsSecretTakesItBackAndNothingElseDoes) {
  Solo solo;
  Host host(kHostKeys);
  ASSERT_FALSE(host.port.empty()) << host.program->text();
  const std::string hello = std::string("vastaron-net 2 ") + VASTARON_VERSION;
  const auto port = static_cast<std::uint16_t>(std::stoi(host.port));
  std::string secret;
  {
    hostile::HostileClient first(port);
    ASSERT_TRUE(first.upgraded());
    first.send(hello + " join test4242");
    first.readLines(1);
    ASSERT_FALSE(first.lines.empty());
    const std::string& welcome = first.lines[0];
    EXPECT_EQ(welcome.rfind("welcome 2 ", 0), 0u) << welcome;
    secret = welcome.substr(welcome.rfind(' ') + 1);
    ASSERT_TRUE(validSecret(secret)) << welcome;
    EXPECT_EQ(host.program->text().find(secret), std::string::npos) << "the host printed the secret";
    // A watcher's welcome has no secret.
    EXPECT_EQ(answersTo(host.port, {hello + " watch TEST4242", "key 1 1 a"}, "127.0.0.40").at(0).find(secret),
              std::string::npos);
    first.send("mark 9");
    first.send("key 5 2 0");
    EXPECT_TRUE(first.readUntilClosed());
  }
  EXPECT_TRUE(host.program->waitFor("its journal went backwards")) << host.program->text();
  EXPECT_EQ(answersTo(host.port, {hello + " join TEST4242"}, "127.0.0.41"),
            std::vector<std::string>{"refused this seat is taken"});

  Side joiner("--join", host.address(), kJoinerKeys);
  // Without the secret the program is told the seat is taken, and stops.
  EXPECT_EQ(joiner.program->wait(), 1) << joiner.program->text();
  EXPECT_NE(joiner.program->text().find("this seat is taken"), std::string::npos) << joiner.program->text();
  {
    std::ofstream seats(joiner.dir.path / "vastaron-seats.txt");
    seats << "TEST4242 " << secret << "\n";
  }
  joiner.start("--join", host.address(), kJoinerKeys);
  EXPECT_EQ(host.program->wait(), 0) << host.program->text();
  EXPECT_EQ(joiner.program->wait(), 0) << joiner.program->text();
  expectSameFiles(host.dir.path, solo.dir.path, {"state.sav", "VASTARON.SV1", "game.rec"});
}

// Nothing listens there: the joiner says where it goes and gives up at once,
// instead of trying for half a minute.
TEST(NetPlay, AJoinThatReachesNothingSaysSoAtOnce) {
  std::uint16_t closed = 0;
  {
    auto probe = WebSocketLink::listen(0);
    closed = probe->port();
  }
  const auto start = std::chrono::steady_clock::now();
  Side joiner("--join", "127.0.0.1:" + std::to_string(closed), kJoinerKeys);
  EXPECT_EQ(joiner.program->wait(10s), 1) << joiner.program->text();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  const std::string out = joiner.program->text();
  EXPECT_NE(out.find("joining the game at 127.0.0.1:" + std::to_string(closed)), std::string::npos) << out;
  EXPECT_NE(out.find("connection refused"), std::string::npos) << out;
}

// ---- strangers who know the host's port and, for some, the code

const std::string kHello = std::string("vastaron-net 2 ") + VASTARON_VERSION;
// Player 1 plays to player 2's first turn, where the host waits for player 2.
const std::string kToPlayerTwo = "  {F1}5 0000Q";

std::uint16_t portOf(const Host& host) { return static_cast<std::uint16_t>(std::stoi(host.port)); }

// Takes player 2's seat (with its secret, when it has one); the welcome's
// secret, or "" when no welcome came.
std::string takeSeat(hostile::HostileClient& c, const std::string& secret = "") {
  c.send(kHello + " join TEST4242" + (secret.empty() ? "" : " " + secret));
  c.readLines(1);
  if (c.lines.empty() || c.lines[0].rfind("welcome 2 ", 0) != 0) return "";
  return secret.empty() ? c.lines[0].substr(c.lines[0].rfind(' ') + 1) : secret;
}

// The seat's own player drops and comes back, over and over; each time a
// stranger with the code tries the seat between the drop and the rejoin.
TEST(NetHostile, ASeatIsNeverTakenAfterItsPlayerDrops) {
  Host host(kToPlayerTwo);
  ASSERT_FALSE(host.port.empty()) << host.program->text();
  std::string secret;
  {
    hostile::HostileClient first(portOf(host));
    secret = takeSeat(first);
  }
  ASSERT_TRUE(validSecret(secret));
  int hijacked = 0, rejoined = 0;
  constexpr int kAttempts = 100;
  for (int i = 0; i < kAttempts; ++i) {
    {
      hostile::HostileClient stranger(portOf(host), "127.0.0.2");
      if (!takeSeat(stranger).empty()) ++hijacked;
    }
    hostile::HostileClient back(portOf(host));
    if (takeSeat(back, secret) == secret) ++rejoined;
  }
  EXPECT_EQ(hijacked, 0);
  EXPECT_EQ(rejoined, kAttempts);
  EXPECT_EQ(host.program->text().find(secret), std::string::npos) << "the host printed the secret";
}

// Many connections that never greet: each source keeps at most a few, and
// the oldest make room, so the seat's player comes back at once; one that
// says nothing is refused after a few seconds in the same words as a wrong
// code.
void heldSocketsThenRejoins(int sockets, int rejoins) {
  Host host(kToPlayerTwo);
  ASSERT_FALSE(host.port.empty()) << host.program->text();
  std::string secret;
  {
    hostile::HostileClient first(portOf(host));
    secret = takeSeat(first);
  }
  ASSERT_TRUE(validSecret(secret));
  hostile::asio::io_context io;
  std::vector<hostile::tcp::socket> held;
  for (int i = 0; i < sockets; ++i)
    if (auto s = hostile::rawConnection(io, portOf(host), "127.0.1." + std::to_string(1 + i % 250)))
      held.push_back(std::move(*s));
  EXPECT_EQ(static_cast<int>(held.size()), sockets);
  hostile::HostileClient silent(portOf(host), "127.0.2.1");
  int inTime = 0;
  std::chrono::steady_clock::duration slowest{};
  for (int i = 0; i < rejoins; ++i) {
    const auto start = std::chrono::steady_clock::now();
    hostile::HostileClient back(portOf(host));
    const bool in = back.upgraded() && takeSeat(back, secret) == secret;
    const auto took = std::chrono::steady_clock::now() - start;
    slowest = std::max(slowest, took);
    if (in && took <= 2s) ++inTime;
  }
  EXPECT_EQ(inTime, rejoins) << "slowest rejoin "
                             << std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count() << " ms";
  std::cout << "rejoins within 2 s beside " << sockets << " held sockets: " << inTime << " of " << rejoins
            << ", slowest " << std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count() << " ms\n";
  // Evicted or not, the silent one is closed within the greeting time.
  EXPECT_TRUE(silent.readUntilClosed(8s));
  for (const auto& line : silent.lines) EXPECT_EQ(line, "refused wrong code or no such game");
}

TEST(NetHostile, HeldSocketsLeaveRoomForARejoin) { heldSocketsThenRejoins(200, 10); }
TEST(NetHostileLong, AThousandHeldSocketsLeaveRoomForAHundredRejoins) { heldSocketsThenRejoins(1000, 100); }

// Wrong codes as fast as a source can send them: after the first, each
// waits longer (1 s, doubling to a minute), tries meanwhile are refused
// unread, and every refusal reads the same, the right code's during a wait too.
void wrongCodeFlood(std::chrono::seconds length, int mostCompared) {
  Host host(kToPlayerTwo);
  ASSERT_FALSE(host.port.empty()) << host.program->text();
  const std::string source = "127.0.3.1";
  std::set<std::string> answers;
  const auto answer = [&](const std::string& code) {
    hostile::HostileClient c(portOf(host), source);
    c.send(kHello + " join " + code);
    c.readUntilClosed(2s);
    for (const auto& line : c.lines) answers.insert(line);
  };
  // The right code just after a wrong one is not even compared.
  answer("WRONG");
  answer("TEST4242");
  int tries = 2;
  const auto end = std::chrono::steady_clock::now() + length;
  while (std::chrono::steady_clock::now() < end) answer("WRONG" + std::to_string(tries++));
  const std::string out = host.program->text();
  int compared = 0;
  for (std::size_t at = 0; (at = out.find("a wrong game code from " + source, at)) != std::string::npos; ++at)
    ++compared;
  std::cout << "wrong codes compared from one source in " << length.count() << " s: " << compared << " of " << tries
            << " tries\n";
  EXPECT_LE(compared, mostCompared);
  EXPECT_GT(tries, compared * 10);
  EXPECT_EQ(answers, std::set<std::string>{"refused wrong code or no such game"});
}

// In 3 s the waits let through the tries at 0, 1 and 3 s.
TEST(NetHostile, WrongCodesFromOneSourceAreHeldBack) { wrongCodeFlood(3s, 3); }
// In a minute: 0, 1, 3, 7, 15, 31 s.
TEST(NetHostileLong, AMinuteOfWrongCodesComparesAtMostSix) { wrongCodeFlood(60s, 6); }

// A seated player claiming a poll its game cannot have reached is cut off,
// and the host goes on: its welcome to the next comer still reads.
TEST(NetHostile, AbsurdMarksCutTheirSenderOff) {
  Host host(kToPlayerTwo);
  ASSERT_FALSE(host.port.empty()) << host.program->text();
  std::string secret;
  for (const std::string absurd :
       {"mark 999999999999999", "key 999999999999999 2 a", "hash 999999999999999 0000000000000000",
        "mark 1000000000000000", "mark 18446744073709551617"}) {
    hostile::HostileClient player(portOf(host));
    secret = takeSeat(player, secret);
    ASSERT_TRUE(validSecret(secret)) << absurd;
    player.send(absurd);
    EXPECT_TRUE(player.readUntilClosed(5s)) << absurd;
    hostile::HostileClient watcher(portOf(host), "127.0.4.1");
    watcher.send(kHello + " watch TEST4242");
    watcher.readLines(1);
    ASSERT_FALSE(watcher.lines.empty()) << absurd;
    EXPECT_NO_THROW(parseLine(watcher.lines[0])) << watcher.lines[0];
  }
  EXPECT_NE(host.program->text().find("further than its game can have got"), std::string::npos);
}

// A page of another site may not upgrade; a native client (no Origin) and
// the host's own page may.
TEST(NetHostile, APageOfAnotherSiteIsNotLetIn) {
  Host host(kToPlayerTwo);
  ASSERT_FALSE(host.port.empty()) << host.program->text();
  const struct {
    std::string origin;
    bool upgraded;
  } cases[] = {
      {"http://evil.example", false},          {"http://127.0.0.1:1", false}, {"null", false}, {"", true},
      {"http://127.0.0.1:" + host.port, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(hostile::HostileClient(portOf(host), "127.0.5.1", c.origin).upgraded(), c.upgraded) << c.origin;
}

long residentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// A frame whose header says 100 MB is refused from its header: the host
// closes the connection without reading or keeping the bytes.
TEST(NetHostile, AHundredMegabyteFrameIsClosedWithoutRoomMadeForIt) {
  Host host(kToPlayerTwo);
  ASSERT_FALSE(host.port.empty()) << host.program->text();
  const long before = residentKilobytes(host.program->pid);
  hostile::HostileClient c(portOf(host), "127.0.6.1");
  ASSERT_TRUE(c.upgraded());
  constexpr std::uint64_t kLength = 100u << 20;
  std::string header = {char(0x81), char(0xff)};
  for (int shift = 56; shift >= 0; shift -= 8) header += static_cast<char>((kLength >> shift) & 0xff);
  header += std::string(4, '\0');  // the mask
  const std::string chunk(1 << 16, 'x');
  std::size_t sent = c.sendRaw(header);
  for (int i = 0; i < 1600 && sent > 0; ++i) sent = c.sendRaw(chunk);
  EXPECT_EQ(sent, 0u) << "the host took 100 MB";
  // Far below the frame's 100 MB; the sanitizers' own bookkeeping takes a few.
  EXPECT_LT(residentKilobytes(host.program->pid) - before, 32 * 1024);
}

}  // namespace
}  // namespace vastaron::net
#endif
