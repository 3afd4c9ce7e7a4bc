// The vastaron-server program itself: killed without warning in the middle
// of a game and started again, and serving over TLS with a certificate it
// reads again on SIGHUP.
#include <gtest/gtest.h>
#include <openssl/x509.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <boost/asio/ssl.hpp>
#include <boost/beast/ssl.hpp>
#include <fstream>
#include <regex>

#include "platform/server/server_protocol.h"
#include "server_fixture.h"

// POSIX leaves it to the program to declare this; the server is started with the test's own
// environment.
extern char** environ;

namespace vastaron::server {
namespace {

using namespace testing;
using vastaron::testing::TempDir;
namespace ssl = asio::ssl;

// The program, started with `args`, its output in a file of the folder.
class Program {
 public:
  // Each start gets a log of its own. With a shared name, port() could find the line of an earlier
  // run and return a port that nobody listens on any more.
  Program(const std::filesystem::path& folder, std::vector<std::string> args)
      : log_(folder / ("server-" + std::to_string(started_++) + ".log")) {
    args.insert(args.begin(), VASTARON_SERVER_BINARY);
    std::vector<char*> argv;
    // These pointers lead into the strings of `args`, so the vector must not change between here
    // and the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, log_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Standard error joins standard output in the same file, so the log is complete whichever one
    // the server writes to.
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    // posix_spawn returns an error number and may leave the pid unset, so 0 is stored to mean "not
    // running", which port() and end() test for.
    if (posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&files);
  }
  ~Program() { end(SIGTERM); }

  // The port it listens on, read from its log; 0 when it did not start.
  std::uint16_t port() {
    const std::regex listening("listening .* port=([0-9]+)");
    // Up to 500 tries of 10 ms, about five seconds, and none when the spawn failed.
    for (int i = 0; i < 500 && pid_ != 0; ++i) {
      // Opened anew on each try, so what was written since the last one is seen.
      std::ifstream in(log_);
      std::string line;
      std::uint16_t found = 0;
      while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_search(line, m, listening)) found = static_cast<std::uint16_t>(std::stoi(m[1]));
      }
      if (found) return found;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
  }
  void signal(int s) { ::kill(pid_, s); }
  void end(int s) {
    if (pid_ == 0) return;
    ::kill(pid_, s);
    int status = 0;
    // Waiting collects the process, so once end() returns it is gone and a new server can open the
    // same data.
    waitpid(pid_, &status, 0);
    // Makes a second call do nothing: after the kill in the test below, the destructor has no
    // process left to signal.
    pid_ = 0;
  }

 private:
  std::filesystem::path log_;
  pid_t pid_ = 0;
  static inline int started_ = 0;
};

std::vector<std::string> plainArgs(const std::filesystem::path& dir) {
  // Port 0 lets the system choose a free port, which is why the real one has to be read from the
  // log.
  return {"--listen", "127.0.0.1:0", "--data", (dir / "data").string(), "--web", (dir / "web").string()};
}

TEST(ServerProgram, KilledMidGameAndStartedAgainEveryAcknowledgedKeyIsThere) {
  TempDir dir("server-kill");
  writeWebFolder(dir.path / "web");
  std::string code, secret1, secret2;
  std::vector<std::string> acknowledged;
  {
    Program server(dir.path, plainArgs(dir.path));
    const std::uint16_t port = server.port();
    ASSERT_NE(port, 0);
    code = newGame(port);
    Client one, two;
    one.open(port, "/g/" + code + "/ws");
    one.send(hello("join", code));
    // Throws when no line came, which ends the test at once.
    secret1 = parseWelcome(one.read().value()).secret;
    two.open(port, "/g/" + code + "/ws");
    two.send(hello("join", code));
    secret2 = parseWelcome(two.read().value()).secret;
    // Player 1 types on; each key that reached player 2 was on the disk first.
    for (int poll = 1;; ++poll) {
      // Keys are sent without waiting, and 50 lines are read after every 50 keys. The last reading
      // is at poll 300, so keys 301 to 310 are on their way when the server is killed.
      one.send("key " + std::to_string(poll) + " 1 a");
      if (poll % 50 == 0)
        for (int i = 0; i < 50; ++i)
          if (auto line = two.read()) acknowledged.push_back(*line);
      // Killed with keys on their way: those never passed on may be lost,
      // the others never.
      if (poll == 310) {
        // SIGKILL cannot be caught, so the server gets no chance to write anything more on its way
        // out.
        server.end(SIGKILL);
        break;
      }
    }
  }
  // Six rounds of 50 reads; a smaller number means that a key was not passed on before the kill.
  ASSERT_EQ(acknowledged.size(), 300u);
  Program server(dir.path, plainArgs(dir.path));
  const std::uint16_t port = server.port();
  ASSERT_NE(port, 0);
  // Both seats come back with their old secrets, so these have outlived the kill as well.
  for (const std::string& secret : {secret1, secret2}) {
    Client c;
    ASSERT_TRUE(c.open(port, "/g/" + code + "/ws"));
    c.send(hello("join", code, secret));
    const net::Welcome w = parseWelcome(c.read().value());
    std::vector<std::string> journal;
    // Only as many lines as were acknowledged are read. Keys 301 to 310 may have been stored too,
    // and would follow them.
    for (std::size_t i = 0; i < acknowledged.size(); ++i) journal.push_back(c.read().value_or("(missing)"));
    EXPECT_EQ(journal, acknowledged);
    // The polls count up from 1 with one key each, so 300 acknowledged keys mean a history of at
    // least 300.
    EXPECT_GE(w.history, acknowledged.size());
  }
}

// A self-signed certificate for localhost, made by the openssl program.
void makeCertificate(const std::filesystem::path& dir, const std::string& name) {
  // The key is left without a passphrase, so the server can load it unattended.
  const std::string command =
      "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj "
      "/CN=localhost -keyout '" +
      (dir / (name + ".key")).string() + "' -out '" + (dir / (name + ".crt")).string() + "' 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
}

// The certificate the server shows, as DER bytes; the page's health over it.
std::string shownCertificate(std::uint16_t port, const std::filesystem::path& trusted, std::string& health) {
  asio::io_context io;
  ssl::context context(ssl::context::tls_client);
  // A self-signed certificate is its own root, so the handshake succeeds only if the server shows
  // the very certificate given here.
  context.load_verify_file(trusted.string());
  context.set_verify_mode(ssl::verify_peer);
  beast::ssl_stream<beast::tcp_stream> stream(io, context);
  beast::get_lowest_layer(stream).expires_after(std::chrono::seconds(10));
  beast::get_lowest_layer(stream).connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
  beast::error_code e;
  stream.handshake(ssl::stream_base::client, e);
  // The failure is returned as text in place of the bytes, and callers tell the two apart by this
  // prefix. `health` is left untouched.
  if (e) return "handshake failed: " + e.message();
  // This call hands over a reference of its own, which X509_free gives back below.
  X509* cert = SSL_get1_peer_certificate(stream.native_handle());
  unsigned char* der = nullptr;
  // With a null pointer passed in, the library allocates the buffer itself, hence the OPENSSL_free
  // once the bytes are copied.
  const int length = i2d_X509(cert, &der);
  std::string bytes(reinterpret_cast<char*>(der), static_cast<std::size_t>(length));
  OPENSSL_free(der);
  X509_free(cert);
  http::request<http::string_body> req{http::verb::get, "/healthz", 11};
  req.set(http::field::host, "localhost");
  http::write(stream, req);
  beast::flat_buffer buffer;
  http::response<http::string_body> res;
  http::read(stream, buffer, res);
  health = res.body();
  return bytes;
}

TEST(ServerProgram, ServesOverTlsAndTakesANewCertificateOnHangup) {
  TempDir dir("server-tls");
  writeWebFolder(dir.path / "web");
  makeCertificate(dir.path, "first");
  makeCertificate(dir.path, "second");
  // The server is given these two fixed names, so that their content can be exchanged while it
  // runs.
  std::filesystem::copy_file(dir.path / "first.crt", dir.path / "cert.pem");
  std::filesystem::copy_file(dir.path / "first.key", dir.path / "key.pem");
  auto args = plainArgs(dir.path);
  args.insert(args.end(),
              {"--tls-cert", (dir.path / "cert.pem").string(), "--tls-key", (dir.path / "key.pem").string()});
  Program server(dir.path, args);
  const std::uint16_t port = server.port();
  ASSERT_NE(port, 0);
  std::string health;
  const std::string first = shownCertificate(port, dir.path / "first.crt", health);
  EXPECT_EQ(health, "ok\n");

  std::filesystem::copy_file(dir.path / "second.crt", dir.path / "cert.pem",
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(dir.path / "second.key", dir.path / "key.pem",
                             std::filesystem::copy_options::overwrite_existing);
  // Sent only once both files are replaced, so the server reads a certificate and a key that
  // belong together.
  server.signal(SIGHUP);
  std::string second;
  for (int i = 0; i < 200; ++i) {
    // Until the signal has been handled the server still shows the first certificate, which is not
    // trusted here, so the handshake fails and is tried again.
    second = shownCertificate(port, dir.path / "second.crt", health);
    if (second.rfind("handshake failed", 0) != 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_NE(second.rfind("handshake failed", 0), 0u) << second;
  EXPECT_NE(first, second);
  EXPECT_EQ(health, "ok\n");

  // A broken certificate on the next hangup: the server keeps the last good one.
  std::ofstream(dir.path / "cert.pem") << "not a certificate";
  server.signal(SIGHUP);
  // A fixed wait, as the expected result is that nothing changes and there is no event to look
  // for.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(shownCertificate(port, dir.path / "second.crt", health), second);
}

}  // namespace
}  // namespace vastaron::server
