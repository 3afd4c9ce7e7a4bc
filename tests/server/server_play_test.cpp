// The server over real sockets: seats and their secrets, keys passed on once
// stored, rejoining from the journal, restarting over the same store, and
// what it refuses.
#include <gtest/gtest.h>

#include "platform/server/server_protocol.h"
#include "server_fixture.h"

namespace vastaron::server {
namespace {

using namespace testing;
using vastaron::testing::TempDir;

// When the greeting is refused, both members stay as they are built by default and a test failure
// is already recorded.
struct Welcomed {
  net::Welcome welcome;
  std::vector<std::string> journal;  // the lines after the welcome, up to its mark
};

// Greets, and reads the welcome and the journal sent with it.
Welcomed join(Client& c, std::uint16_t port, const std::string& code, const std::string& wish = "join",
              const std::string& secret = "") {
  // The client speaks first: the server's first line is the answer to this greeting, so nothing is
  // read before it is sent.
  EXPECT_TRUE(c.open(port, "/g/" + code + "/ws"));
  c.send(hello(wish, code, secret));
  Welcomed w;
  const auto first = c.read();
  EXPECT_TRUE(first.has_value());
  // A non-fatal failure with an early return, since the ASSERT macros of GoogleTest work only in
  // functions that return void.
  if (!first || first->rfind("welcome ", 0) != 0) {
    ADD_FAILURE() << "not welcomed: " << first.value_or("(closed)");
    return w;
  }
  w.welcome = parseWelcome(*first);
  // A history of 0 means that no journal and no closing mark follow. Without this return the loop
  // would wait for a "mark 0" and swallow the first live lines of the game.
  if (w.welcome.history == 0) return w;
  // The history number names the mark that closes the journal: a welcome with history 12 is
  // followed by its lines and then "mark 12". That mark is dropped; a mark with another number
  // would be kept as a journal line.
  const std::string end = "mark " + std::to_string(w.welcome.history);
  // The loop also ends when a read gives nothing. No failure is recorded here then, but the
  // journal comes out short and the caller's comparison shows it.
  for (auto line = c.read(); line; line = c.read()) {
    if (*line == end) break;
    w.journal.push_back(*line);
  }
  return w;
}

// The refusal a greeting gets.
std::string refusal(std::uint16_t port, const std::string& path, const std::string& line) {
  Client c;
  // A connection refused before any line could be sent is told apart by its status, such as "HTTP
  // 404".
  if (!c.open(port, path)) return "HTTP " + std::to_string(c.status);
  c.send(line);
  // The first line is returned whatever it is, so a greeting that is accepted gives its "welcome
  // ..." line. The flood test below relies on that.
  return c.read().value_or("(closed)");
}

class ServerPlay : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so no test sees another's games. Servers
  // started one after the other within a test share this folder, and the member outlives them all.
  TempDir dir{"server"};
};

TEST_F(ServerPlay, SeatsGoToTheFirstTwoPlayersAndTheirSecretsBringThemBack) {
  TestServer server(dir.path);
  server.start();
  const std::string code = newGame(server.port());
  // Fatal, because every path and greeting below is built from this code.
  ASSERT_EQ(code.size(), kServerCodeLength);

  Client one, two;
  // The order of the two joins decides the seats: the first gets 1, the second gets 2.
  const Welcomed a = join(one, server.port(), code);
  const Welcomed b = join(two, server.port(), code);
  EXPECT_EQ(a.welcome.player, 1);
  EXPECT_EQ(b.welcome.player, 2);
  EXPECT_TRUE(net::validSecret(a.welcome.secret));
  EXPECT_TRUE(net::validSecret(b.welcome.secret));
  EXPECT_NE(a.welcome.secret, b.welcome.secret);
  // Both seats are told the same seed, while their secrets differ.
  EXPECT_EQ(a.welcome.seed, b.welcome.seed);

  // Player 2 comes back on a new connection with its secret: the same seat,
  // no new secret, and the stale connection is let go.
  Client again;
  const Welcomed c = join(again, server.port(), code, "join", b.welcome.secret);
  EXPECT_EQ(c.welcome.player, 2);
  EXPECT_EQ(c.welcome.secret, "");
  EXPECT_TRUE(two.closesSoon());

  // Both seats are taken: a third player, a wrong secret and a wrong code are
  // refused, the last as any guess is.
  EXPECT_EQ(refusal(server.port(), "/g/" + code + "/ws", hello("join", code)), "refused this seat is taken");
  // A secret that fits neither seat gets the same answer as a greeting without one.
  EXPECT_EQ(refusal(server.port(), "/g/" + code + "/ws", hello("join", code, std::string(32, 'a'))),
            "refused this seat is taken");
  const std::string other(16, 'A');
  EXPECT_EQ(refusal(server.port(), "/g/" + other + "/ws", hello("join", other)), "refused wrong code or no such game");
  // Here the path names a real game and the greeting another code: the two must agree.
  EXPECT_EQ(refusal(server.port(), "/g/" + code + "/ws", hello("join", other)), "refused wrong code or no such game");

  // The log is searched only after the stop, so lines written while the connections end are
  // covered too.
  server.stop();
  EXPECT_EQ(server.log().find(a.welcome.secret), std::string::npos) << "a secret in the log";
  EXPECT_EQ(server.log().find(code), std::string::npos) << "a whole code in the log";
}

TEST_F(ServerPlay, KeysReachTheOtherSeatAndTheWatchersAndTheJournalOfARejoin) {
  TestServer server(dir.path);
  server.start();
  const std::string code = newGame(server.port());
  Client one, two, watcher;
  // All three have read their welcome before the first key is sent, so the lines below reach them
  // live and not as part of a journal.
  const Welcomed a = join(one, server.port(), code);
  join(two, server.port(), code);
  join(watcher, server.port(), code, "watch");

  one.send("key 5 1 a");
  one.send("key 5 1 {Enter}");
  one.send("mark 9");
  one.send("hash 9 00000000000000ff");
  for (Client* c : {&two, &watcher}) {
    EXPECT_EQ(c->read(), "key 5 1 a");
    EXPECT_EQ(c->read(), "key 5 1 {Enter}");
    EXPECT_EQ(c->read(), "mark 9");
    EXPECT_EQ(c->read(), "hash 9 00000000000000ff");
  }
  two.send("key 12 2 b");
  two.send("mark 12");
  // The first line player 1 reads is player 2's key: its own four lines were not echoed to it.
  EXPECT_EQ(one.read(), "key 12 2 b");
  EXPECT_EQ(one.read(), "mark 12");

  // Player 1's program starts again: the journal, in order, to the last mark.
  one.send("bye closed");
  Client back;
  const Welcomed r = join(back, server.port(), code, "join", a.welcome.secret);
  EXPECT_EQ(r.welcome.player, 1);
  // Marks 9 and 12 were sent, one by each seat, and the history is the later one.
  EXPECT_EQ(r.welcome.history, 12u);
  // The join helper removes only "mark 12", so the absence of "mark 9" shows that the server
  // leaves marks out of the journal, while it keeps the hash in its place.
  EXPECT_EQ(r.journal,
            (std::vector<std::string>{"key 5 1 a", "key 5 1 {Enter}", "hash 9 00000000000000ff", "key 12 2 b"}));
}

TEST_F(ServerPlay, ALineASeatMayNotSendEndsItsConnectionAndIsNeverPassedOn) {
  // The lines in `before` are legal and bring the game to the state in which `line` is refused.
  struct Case {
    const char* name;
    std::vector<std::string> before;
    std::string line;
  };
  // The numbers matter in two cases: after "mark 10" a key at poll 8 is behind the seat's own
  // mark, and after a key at poll 20 one at 19 is behind the game's last key.
  const std::vector<Case> cases = {
      {"a key of the other seat", {}, "key 3 2 a"},
      {"a key before its own mark", {"mark 10"}, "key 8 1 a"},
      {"a key before the game's last key", {"key 20 1 a"}, "key 19 1 b"},
      {"a welcome", {}, "welcome 2 1.0.0 5 1 0"},
      {"not a line", {}, "hello there"},
      {"a poll beyond any game", {}, "key 1000000000000000 1 a"},
  };
  TestServer server(dir.path);
  server.start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new game for each case, as the lines of one case move the game on and would change what
    // the next may send.
    const std::string code = newGame(server.port());
    Client one, two;
    join(one, server.port(), code);
    join(two, server.port(), code);
    for (const std::string& line : c.before) {
      // Reading each line back proves that the server has handled it before the bad one is sent,
      // and leaves nothing waiting for player 2.
      one.send(line);
      EXPECT_EQ(two.read(), line);
    }
    one.send(c.line);
    EXPECT_TRUE(one.closesSoon());
    // The other seat sees nothing of it: its next line is the next honest one.
    two.send("key 999 2 z");
    // Nothing arrives within 300 ms: neither the refused line nor player 2's own key, which is not
    // sent back to its sender.
    EXPECT_EQ(two.read(std::chrono::milliseconds(300)), std::nullopt);
  }
}

TEST_F(ServerPlay, AGameResumesFromTheStoreAfterARestartAndCostsNoMemoryUntilThen) {
  std::string code, secret1, secret2;
  {
    // The inner block ends this server and its clients before the next one opens the same folder.
    TestServer server(dir.path);
    server.start();
    code = newGame(server.port(), "turns");
    Client one, two;
    secret1 = join(one, server.port(), code).welcome.secret;
    secret2 = join(two, server.port(), code).welcome.secret;
    one.send("key 4 1 x");
    one.send("mark 4");
    // A line is passed on once it is stored, so reading both here makes sure they are in the store
    // before the server goes.
    EXPECT_EQ(two.read(), "key 4 1 x");
    EXPECT_EQ(two.read(), "mark 4");
  }
  TestServer server(dir.path);
  server.start();
  // Starting over a store with a game in it loads nothing; the game comes into memory when someone
  // joins it.
  EXPECT_EQ(server.onServer([&] { return server.rooms().gamesInMemory(); }), 0u);
  {
    Client two;
    const Welcomed w = join(two, server.port(), code, "join", secret2);
    EXPECT_EQ(w.welcome.player, 2);
    EXPECT_EQ(w.welcome.history, 4u);
    EXPECT_EQ(w.journal, std::vector<std::string>{"key 4 1 x"});
    two.send("key 7 2 y");
    two.send("mark 7");
    two.send("bye closed the page");
  }
  // Player 2 played and went; the game by turns waits in the store alone.
  for (int i = 0; i < 200 && server.onServer([&] { return server.rooms().gamesInMemory(); }) != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The loop above gives up after about two seconds, so the count is checked once more and decides
  // the result.
  EXPECT_EQ(server.onServer([&] { return server.rooms().gamesInMemory(); }), 0u);
  Client one;
  const Welcomed w = join(one, server.port(), code, "join", secret1);
  // The mark and key sent in the second run are added to those of the first: the history went from
  // 4 to 7.
  EXPECT_EQ(w.welcome.history, 7u);
  EXPECT_EQ(w.journal, (std::vector<std::string>{"key 4 1 x", "key 7 2 y"}));
}

TEST_F(ServerPlay, ALiveGameWhosePlayerLeavesGoesOnByTurns) {
  TestServer server(dir.path);
  server.start();
  const std::string code = newGame(server.port(), "live");
  {
    Client one;
    join(one, server.port(), code);
    // Checked while the player is still connected, so that the later change of pace can only
    // follow from its leaving.
    EXPECT_NE(request(server.port(), http::verb::get, "/g/" + code + "/facts").body.find("\"pace\":\"live\""),
              std::string::npos);
  }
  std::string facts;
  // The server learns of the lost connection in its own time, so the facts are asked for again for
  // up to about two seconds.
  for (int i = 0; i < 200; ++i) {
    facts = request(server.port(), http::verb::get, "/g/" + code + "/facts").body;
    if (facts.find("turns") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Leaving does not free a seat: seat 1 is still taken though not connected, and seat 2 was never
  // taken.
  EXPECT_EQ(
      facts,
      "{\"pace\":\"turns\",\"seats\":[{\"taken\":true,\"connected\":false},{\"taken\":false,\"connected\":false}]}"
      "\n");
}

TEST_F(ServerPlay, UpgradesComeOnlyFromTheServersOwnPages) {
  TestServer server(dir.path);
  server.start();
  const std::string code = newGame(server.port());
  // The handshake is written by hand so that the origin can be chosen. Status 101 means the
  // upgrade was accepted.
  auto upgrade = [&](const std::string& path, const std::string& origin) {
    return request(server.port(), http::verb::get, path,
                   {{"Connection", "Upgrade"},
                    {"Upgrade", "websocket"},
                    {"Sec-WebSocket-Version", "13"},
                    {"Sec-WebSocket-Key", "dGhlIHNhbXBsZSBub25jZQ=="},
                    {"Origin", origin}})
        .status;
  };
  EXPECT_EQ(upgrade("/g/" + code + "/ws", "https://elsewhere.example"), 403);
  // Browsers send the word "null" for pages without an origin of their own, such as a sandboxed
  // frame.
  EXPECT_EQ(upgrade("/g/" + code + "/ws", "null"), 403);
  EXPECT_EQ(upgrade("/g/" + code + "/ws", server.origin()), 101);
  // The right origin does not help a path that names no game.
  EXPECT_EQ(upgrade("/ws", server.origin()), 404);
  Client program;  // sends no Origin at all
  // Browsers always send an Origin with a WebSocket handshake, so a request without one comes from
  // a program and not from a page.
  EXPECT_TRUE(program.open(server.port(), "/g/" + code + "/ws"));
  EXPECT_EQ(request(server.port(), http::verb::post, "/new", {{"Origin", "https://elsewhere.example"}}).status, 403);
  server.stop();
  EXPECT_NE(server.log().find("reason=\"a page of another site\""), std::string::npos);
}

TEST_F(ServerPlay, AFloodOfJoinsOrNewGamesFromOneAddressIsRefusedAndAGuessWaits) {
  ServerLimits limits;
  limits.joins = {4, 1};
  limits.creations = {3, 1};
  TestServer server(dir.path, limits);
  server.start();
  const std::string code = newGame(server.port());
  std::vector<int> made;
  for (int i = 0; i < 3; ++i) made.push_back(request(server.port(), http::verb::post, "/new").status);
  // The call to newGame was the first of the three creations allowed, so two more succeed and the
  // next gets 429.
  EXPECT_EQ(made, (std::vector<int>{201, 201, 429}));

  const std::string guess(16, 'C');
  // A wrong code: the same source is refused, right code or not, for a while,
  // in the words of any wrong code.
  EXPECT_EQ(refusal(server.port(), "/g/" + guess + "/ws", hello("watch", guess)), "refused wrong code or no such game");
  // The right code gets the same words while the wait lasts, so the answer does not tell a guesser
  // that it was right.
  EXPECT_EQ(refusal(server.port(), "/g/" + code + "/ws", hello("watch", code)), "refused wrong code or no such game");
  // Longer than the wait after one wrong guess, but well within the minute over which greetings
  // are counted.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  EXPECT_EQ(refusal(server.port(), "/g/" + code + "/ws", hello("watch", code)).rfind("welcome ", 0), 0u);
  // The fifth greeting within the minute is one too many.
  EXPECT_EQ(refusal(server.port(), "/g/" + code + "/ws", hello("watch", code)).rfind("welcome ", 0), 0u);
  // Refused greetings count as well: the wrong guess, the one during the wait and the two welcomes
  // make four, the limit set above.
  EXPECT_EQ(refusal(server.port(), "/g/" + code + "/ws", hello("watch", code)),
            "refused too many tries from your address; wait a minute");
}

TEST_F(ServerPlay, AGameStopsTakingLinesAtItsSizeBound) {
  ServerLimits limits;
  limits.gameLines = 3;
  TestServer server(dir.path, limits);
  server.start();
  const std::string code = newGame(server.port());
  Client one, two;
  join(one, server.port(), code);
  join(two, server.port(), code);
  // Three keys fill the game to its bound of 3 lines; the fourth is the one that ends the
  // connection.
  for (int poll = 1; poll <= 3; ++poll) one.send("key " + std::to_string(poll) + " 1 a");
  one.send("key 4 1 a");
  for (int poll = 1; poll <= 3; ++poll) EXPECT_EQ(two.read(), "key " + std::to_string(poll) + " 1 a");
  EXPECT_TRUE(one.closesSoon());
}

TEST_F(ServerPlay, ThePageIsSentCompressedWithItsPolicyAndItsFilesUnderHashedNames) {
  TestServer server(dir.path);
  server.start();
  // No game was made in this folder: the page is sent for a code whether or not it names a game.
  const HttpAnswer page = request(server.port(), http::verb::get, "/g/ABCDEFGHJKMNPQRT", {{"Accept-Encoding", "br"}});
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.response[http::field::content_encoding], "br");
  const std::string csp(page.response["Content-Security-Policy"]);
  EXPECT_NE(csp.find("default-src 'none'"), std::string::npos);
  EXPECT_NE(csp.find("'sha256-"), std::string::npos) << "the inline style's hash";
  EXPECT_EQ(csp.find("unsafe-inline"), std::string::npos);
  // Asked for without an Accept-Encoding, so the body is plain text that can be searched.
  const std::string plain = request(server.port(), http::verb::get, "/").body;
  const std::size_t at = plain.find("src=\"/vastaron.");
  ASSERT_NE(at, std::string::npos) << plain;
  // The 5 skips `src="`, so the path starts at its slash and runs up to the closing quote.
  const std::string script = plain.substr(at + 5, plain.find('"', at + 5) - at - 5);
  const HttpAnswer js = request(server.port(), http::verb::get, script, {{"Accept-Encoding", "gzip, br"}});
  // A year without asking again is possible because changed content gets a new name.
  EXPECT_EQ(js.response[http::field::cache_control], "public, max-age=31536000, immutable");
  // The page again, as a browser asks for what it has: nothing is sent.
  const HttpAnswer again =
      request(server.port(), http::verb::get, "/", {{"If-None-Match", std::string(page.response[http::field::etag])}});
  // The tag came from the compressed page at a game's path, and it matches at "/" too: both paths
  // serve one page under one tag.
  EXPECT_EQ(again.status, 304);
  EXPECT_EQ(request(server.port(), http::verb::get, "/healthz").body, "ok\n");
  const std::string metrics = request(server.port(), http::verb::get, "/metrics").body;
  EXPECT_NE(metrics.find("vastaron_games{pace=\"live\"} 0"), std::string::npos);
  EXPECT_NE(metrics.find("# TYPE vastaron_keys_relayed_total counter"), std::string::npos);
  EXPECT_EQ(request(server.port(), http::verb::get, "/../etc/passwd").status, 404);
}

}  // namespace
}  // namespace vastaron::server

namespace vastaron::server {
namespace {

using namespace testing;
using vastaron::testing::TempDir;

TEST(ServerStoreFull, PlayersAreToldAndTheGameKeepsWhatWasStored) {
  TempDir dir("server-full");
  std::string code, secret;
  std::vector<std::string> passedOn;
  {
    ServerLimits limits;
    // 96 KiB, small enough to fill up long before the loop's 20000 keys are sent.
    limits.storeBytes = 96 << 10;
    TestServer server(dir.path, limits);
    server.start();
    code = newGame(server.port());
    Client one, two;
    join(one, server.port(), code);
    secret = join(two, server.port(), code).welcome.secret;
    std::optional<std::string> last;
    for (int poll = 1; poll < 20000; ++poll) {
      one.send("key " + std::to_string(poll) + " 1 {F" + std::to_string(1 + poll % 9) + "}");
      // Keys go out a hundred at a time and as many lines are then read, so the two sides stay in
      // step and `last` is current.
      if (poll % 100 != 0) continue;
      for (int i = 0; i < 100; ++i) {
        last = two.read();
        if (!last || last->rfind("bye ", 0) == 0) break;
        passedOn.push_back(*last);
      }
      // The break above leaves only the inner loop; this one stops the typing.
      if (!last || last->rfind("bye ", 0) == 0) break;
    }
    // An empty value would mean that the connection ended, or stayed silent, without the player
    // being told why.
    ASSERT_TRUE(last.has_value());
    EXPECT_NE(last->find("the game server cannot store keys now"), std::string::npos) << *last;
    EXPECT_EQ(request(server.port(), http::verb::get, "/healthz").status, 503);
  }
  ASSERT_FALSE(passedOn.empty());
  TestServer server(dir.path);
  server.start();
  Client two;
  const Welcomed w = join(two, server.port(), code, "join", secret);
  // Equality works both ways: each key passed on was stored, and no key was stored without being
  // passed on. No mark was sent in this game, so the history that makes join read a journal comes
  // from the keys alone.
  EXPECT_EQ(w.journal, passedOn);
}

}  // namespace
}  // namespace vastaron::server
