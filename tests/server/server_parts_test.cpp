// The server's parts on their own: its codes, its options and config file,
// and its rate limits.
#include <gtest/gtest.h>

#include "platform/server/rate_limit.h"
#include "platform/server/server_config.h"
#include "platform/server/server_protocol.h"
#include "server_fixture.h"

namespace vastaron::server {
namespace {

using vastaron::testing::TempDir;

TEST(ServerLines, CodesAreFreshEachTimeAndTheStoreKeepsOnlyASecretsDigest) {
  const std::string a = newGameCode(), b = newGameCode();
  EXPECT_EQ(a.size(), kServerCodeLength);
  EXPECT_TRUE(net::validCode(a));
  EXPECT_NE(a, b);
  // Characters that are easily mistaken for one another, such as 0 and O or 1 and I, must not
  // occur in a code.
  EXPECT_EQ(a.find_first_of("0O1IL2Z5S8B"), std::string::npos);
  // The well-known SHA-256 digest of "abc" in lowercase hex, which pins both the algorithm and the
  // spelling.
  EXPECT_EQ(secretDigest("abc"), "ba7636373b41d9e2f21ad155e806639ad2ece9a3b7841b1c721466f4d865d212");
}

TEST(ServerOptions, CommandLineAndConfigFileTogether) {
  TempDir dir("server-config");
  dir.write("server.ini",
            "; the service's settings\n"
            "[server]\nlisten = 0.0.0.0:9000\npublic-url = https://games.example.org/\ndurable = no\n"
            "[limits]\njoins-per-minute = 5\ngame-lines = 1000\n");
  ServerConfig c;
  ConfigOutcome o = readServerConfig({"--config", dir.file("server.ini"), "--data", dir.file("games")}, {}, c);
  ASSERT_EQ(o.kind, ConfigOutcome::Kind::run) << o.message;
  EXPECT_EQ(c.listenHost, "0.0.0.0");
  EXPECT_EQ(c.listenPort, 9000);
  // The slash at the end of the configured address is dropped, so paths can be appended to it
  // directly.
  EXPECT_EQ(c.publicUrl, "https://games.example.org");
  EXPECT_EQ(serverOrigin(c), "https://games.example.org");
  EXPECT_FALSE(c.durable);
  EXPECT_EQ(c.limits.joins.perMinute, 5);
  EXPECT_EQ(c.limits.gameLines, 1000u);
  EXPECT_EQ(c.data, dir.file("games"));

  // The command line wins over the file.
  ServerConfig d;
  // --listen stands before --config here and still wins, so precedence doesn't depend on the order
  // of the arguments. This also covers the --name=value spelling.
  ASSERT_EQ(readServerConfig({"--listen=[::1]:8000", "--config", dir.file("server.ini"), "--data", "x"}, {}, d).kind,
            ConfigOutcome::Kind::run);
  EXPECT_EQ(d.listenHost, "::1");
  EXPECT_EQ(d.listenPort, 8000);

  struct Listen {
    std::string text, host;
    std::uint16_t port;
  };
  for (const Listen& l : std::vector<Listen>{{"localhost", "localhost", 8640},
                                             {"127.0.0.1:0", "127.0.0.1", 0},
                                             {":8641", "0.0.0.0", 8641},
                                             {"[::]:0", "::", 0},
                                             {"::1", "::1", 8640}}) {
    ServerConfig e;
    ASSERT_EQ(readServerConfig({"--listen", l.text, "--data", "x"}, {}, e).kind, ConfigOutcome::Kind::run) << l.text;
    EXPECT_EQ(e.listenHost, l.host) << l.text;
    EXPECT_EQ(e.listenPort, l.port) << l.text;
  }

  // 70000 doesn't fit in a 16-bit port.
  dir.write("bad.ini", "[server]\nlisten = here:70000\n");
  dir.write("unknown.ini", "[server]\ncolour = blue\n");
  dir.write("broken.ini", "[server]\nlisten\n");
  struct Bad {
    std::vector<std::string> args;
    std::string says;
  };
  for (const Bad& b : std::vector<Bad>{
           {{"--listen", "1.2.3.4:99999"}, "a wrong value for --listen"},
           {{"--tls-cert", "c.pem"}, "--tls-cert and --tls-key go together"},
           {{"--public-url", "ftp://x"}, "a wrong value for --public-url"},
           {{"--colour", "blue"}, "unknown option --colour"},
           {{"--listen"}, "--listen needs a value"},
           {{"--config", dir.file("bad.ini")}, "a wrong value for [server] listen"},
           {{"--config", dir.file("unknown.ini")}, "unknown setting [server] colour"},
           {{"--config", dir.file("broken.ini")}, "line 2 is not a setting"},
           {{"--config", dir.file("missing.ini")}, "cannot read the config file"},
       }) {
    ServerConfig e;
    // --data is given in each case, so the error comes from the arguments under test and not from
    // a missing folder.
    std::vector<std::string> args{"--data", "x"};
    args.insert(args.end(), b.args.begin(), b.args.end());
    const ConfigOutcome bad = readServerConfig(args, {}, e);
    EXPECT_EQ(bad.kind, ConfigOutcome::Kind::error) << b.says;
    // Searches for a part of the message, leaving room for details such as the file's path around
    // it.
    EXPECT_NE(bad.message.find(b.says), std::string::npos) << bad.message;
  }
}

TEST(ServerRateLimit, ABurstThenTheRateForEachAddress) {
  // The first number is the burst, the second the rate per minute.
  RateLimit limit(RateRule{3, 60});  // one a second
  const auto t0 = RateLimit::Clock::time_point{} + std::chrono::hours(1);
  std::string taken;
  // Four requests at the same instant: three use up the burst and the fourth is refused.
  for (int i = 0; i < 4; ++i) taken += limit.take("a", 1, t0) ? 'y' : 'n';
  EXPECT_EQ(taken, "yyyn");
  EXPECT_TRUE(limit.take("b", 1, t0)) << "another address has its own bucket";
  // One second brings back one unit, which this call spends, so the next call at the same time
  // fails.
  EXPECT_TRUE(limit.take("a", 1, t0 + std::chrono::seconds(1)));
  EXPECT_FALSE(limit.take("a", 1, t0 + std::chrono::seconds(1)));
  // Two more seconds have refilled two units, just enough for a request that costs 2.
  EXPECT_TRUE(limit.take("a", 2, t0 + std::chrono::seconds(3)));
  EXPECT_TRUE(RateLimit(RateRule{0, 0}).take("a", 1000, t0)) << "no limit at all";
}

}  // namespace
}  // namespace vastaron::server
