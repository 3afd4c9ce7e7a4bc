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
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

  explicit Host(const std::string& keys, const std::string& code = "TEST42") {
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

  Side(const std::string& how, const std::string& address, const std::string& keys, const std::string& code = "test42")
      : dir("net-" + how.substr(2)) {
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

void expectSameFiles(const fs::path& a, const fs::path& b, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    ASSERT_TRUE(fs::exists(a / name)) << a / name;
    ASSERT_TRUE(fs::exists(b / name)) << b / name;
    EXPECT_EQ(readText(a / name), readText(b / name)) << name << " differs between " << a << " and " << b;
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
  {
    Side first("--join", relay.address(), kJoinerKeys);
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!relay.holding() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(relay.holding()) << first.program->text();
    first.program->killNow();
    relay.stop();
  }
  ASSERT_TRUE(host.program->waitFor("waiting for a rejoin")) << host.program->text();
  // The same script again: the keys the host got from it are not typed twice.
  Side again("--join", host.address(), kJoinerKeys);
  EXPECT_EQ(host.program->wait(), 0) << host.program->text();
  EXPECT_EQ(again.program->wait(), 0) << again.program->text();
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

// A connection of the test's own to a host: it sends lines and collects what
// comes back until the host closes it.
struct Client {
  std::unique_ptr<WebSocketLink> link;
  int connection = 0;
  bool closed = false;
  std::vector<std::string> answers;
  std::vector<std::string> unsent;

  explicit Client(const std::string& port)
      : link(WebSocketLink::connect("127.0.0.1", static_cast<std::uint16_t>(std::stoi(port)))) {
    link->stopReconnecting();
  }
  void send(const std::vector<std::string>& lines) {
    unsent.insert(unsent.end(), lines.begin(), lines.end());
    flush();
  }
  void flush() {
    if (!connection) return;
    for (const auto& line : unsent) link->send(connection, line);
    unsent.clear();
  }
  // Takes what came until `done` holds or the connection closed.
  void until(const std::function<bool()>& done, std::chrono::milliseconds most = 20s) {
    const auto deadline = std::chrono::steady_clock::now() + most;
    std::vector<LinkEvent> events;
    while (!closed && !done() && std::chrono::steady_clock::now() < deadline) {
      link->wait(20ms);
      events.clear();
      link->take(events);
      for (const auto& e : events) {
        if (e.kind == LinkEvent::Kind::opened)
          connection = e.connection, flush();
        else if (e.kind == LinkEvent::Kind::line)
          answers.push_back(e.text);
        else
          closed = true;
      }
    }
  }
};

// What a connection that sends `lines` gets back before the host closes it.
std::vector<std::string> answersTo(const std::string& port, const std::vector<std::string>& lines) {
  Client c(port);
  c.send(lines);
  c.until([] { return false; });
  if (!c.closed) c.answers.push_back("(still open)");
  return c.answers;
}

TEST(NetPlay, ConnectionsThatAreNotRightAreRefusedAndTheGameGoesOn) {
  Solo solo;
  Host host(kHostKeys);
  ASSERT_FALSE(host.port.empty()) << host.program->text();
  const std::string hello = std::string("vastaron-net 1 ") + VASTARON_VERSION;
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> answers;
  };
  const Case cases[] = {
      {{hello + " join WRONG"}, {"refused wrong game code"}},
      {{hello + " watch WRONG"}, {"refused wrong game code"}},
      {{"vastaron-net 1 0.0.1 join TEST42"},
       {std::string("refused this game is vastaron ") + VASTARON_VERSION +
        " (network protocol 1), yours is vastaron 0.0.1 (network protocol 1)"}},
      {{"vastaron-net 2 " + std::string(VASTARON_VERSION) + " join TEST42"},
       {std::string("refused this game is vastaron ") + VASTARON_VERSION + " (network protocol 1), yours is vastaron " +
        VASTARON_VERSION + " (network protocol 2)"}},
      {{"GET / HTTP/1.1"}, {"refused not a vastaron greeting: unknown line 'GET'"}},
      {{"key 1 2 a"}, {"refused not a vastaron greeting"}},
      {{std::string(600, 'x')}, {}},  // longer than any line: cut off
  };
  for (const Case& c : cases) EXPECT_EQ(answersTo(host.port, c.lines), c.answers) << c.lines[0].substr(0, 40);

  // While one player 2 is in, another is refused; a player whose journal
  // goes backwards is cut off, and the place is free again.
  Client first(host.port);
  first.send({hello + " join test42"});
  first.until([&] { return !first.answers.empty(); });
  ASSERT_FALSE(first.answers.empty());
  EXPECT_EQ(first.answers[0].rfind("welcome 1 ", 0), 0u) << first.answers[0];
  EXPECT_EQ(answersTo(host.port, {hello + " join TEST42"}),
            std::vector<std::string>{"refused player 2 is already in this game (--watch follows it)"});
  first.send({"mark 9", "key 5 2 0"});
  first.until([] { return false; });
  EXPECT_TRUE(first.closed);
  EXPECT_TRUE(host.program->waitFor("its journal went backwards")) << host.program->text();

  Side joiner("--join", host.address(), kJoinerKeys);
  EXPECT_EQ(host.program->wait(), 0) << host.program->text();
  EXPECT_EQ(joiner.program->wait(), 0) << joiner.program->text();
  expectSameFiles(host.dir.path, solo.dir.path, {"state.sav", "VASTARON.SV1", "game.rec"});
}

}  // namespace
}  // namespace vastaron::net
#endif
