// The network line protocol: every form read back as written, and lines that
// are not right refused with what is wrong.
#include <gtest/gtest.h>

#include <string>

#include "platform/net/net_protocol.h"

namespace vastaron::net {
namespace {

// Checks the text side of the network protocol, with no connection involved. Sample messages are
// formatted, parsed and formatted again, and a list of malformed lines must each make the parser
// throw. The last test covers the helpers around a connection: splitting an address into host and
// port, and making, normalising and comparing game codes and secrets. The tests share no state, so
// they can run in any order.
TEST(NetProtocol, EveryFormReadsBackAsWritten) {
  const Message messages[] = {
      Hello{kProtocolVersion, "1.0.0", Wish::join, "ABC123", ""},
      Hello{kProtocolVersion, "1.0.0", Wish::watch, "Z", ""},
      Welcome{kProtocolVersion, "1.0.0", 987654321, 2, 0, ""},
      Welcome{kProtocolVersion, "1.0.0", 1, 0, 4711, ""},
      Welcome{kProtocolVersion, "1.0.0", 18'446'744'073'709'551'615ull, 2, 0, std::string(32, 'f')},
      Hello{kProtocolVersion, "1.0.0", Wish::join, "ABCDEFGH", "0123456789abcdef0123456789abcdef"},
      Refused{"wrong game code"},
      KeyLine{1, 1, " "},
      KeyLine{999'999'999'999'999, 2, std::string("\0H", 2)},
      KeyLine{12, 2, "{"},
      KeyLine{12, 1, "\x1b"},
      Mark{5},
      Hash{77, 0xfedcba9876543210ull},
      Desync{3},
      Bye{"ended: script"},
  };
  for (const Message& m : messages) {
    const std::string line = formatLine(m);
    EXPECT_LE(line.size(), kMaxLineBytes);
    // Compares text with text, so the message types need no equality operator. A line the parser
    // refuses throws out of the loop and fails the test.
    EXPECT_EQ(formatLine(parseLine(line)), line) << line;
  }
  // Literal input pins down the parsed fields, which the round trip above does not look at. {Up}
  // stands for two bytes, a zero and H, so the expected string gives its length: built from the
  // pointer alone it would end at the zero and be empty.
  const auto k = std::get<KeyLine>(parseLine("key 12 2 {Up}"));
  EXPECT_EQ(k.key, std::string("\0H", 2));
  EXPECT_EQ(std::get<Hello>(parseLine("vastaron-net 2 1.0.0 join abc")).code, "ABC");
}

TEST(NetProtocol, RefusesLinesThatAreNotRight) {
  const std::string bad[] = {
      "",
      std::string(kMaxLineBytes + 1, 'a'),
      "key 1 1 a\n",
      "key 1 1 \xff",
      "hello",
      "key",
      "key 1 1",
      "key 0 1 a",                 // polls count from 1
      "key 1000000000000000 1 a",  // beyond any game
      "key -1 1 a",
      "key 1 3 a",   // players are 1 and 2
      "key 1 1 ab",  // one key a line
      "key 1 1 {Nope}",
      "key 1 1 {Snap}",
      "mark",
      "mark x",
      "mark 1 2",
      "hash 1 abc",
      "hash 1 FEDCBA9876543210",  // lower case only
      "vastaron-net 1 1.0.0 play CODE",
      "vastaron-net 1 1.0.0 join",
      "vastaron-net 1 1.0.0 join C-D",
      "vastaron-net 1 1.0.0 join ABCDEFGHIJKLMNOPQ",
      "vastaron-net x 1.0.0 join CODE",
      "vastaron-net 1 1/0 join CODE",
      "welcome 1 1.0.0 0 2 0",                     // seeds count from 1
      "welcome 2 1.0.0 5 3 0",                     // players are 1 and 2, watchers 0
      "welcome 2 1.0.0 18446744073709551616 2 0",  // a seed beyond 64 bits
      "mark 1000000000000000",                     // beyond any record
      "vastaron-net 2 1.0.0 join CODE 0123",       // a secret is 32 digits
      "vastaron-net 2 1.0.0 join CODE " + std::string(32, 'A'),
      "vastaron-net 2 1.0.0 join CODE " + std::string(32, 'a') + " x",
      "refused",
      "bye",
      "bye " + std::string(kMaxReasonLength + 1, 'x'),
  };
  // Another exception type fails as surely as none.
  for (const std::string& line : bad) EXPECT_THROW(parseLine(line), ProtocolError) << line;
}

TEST(NetProtocol, AddressesAndCodes) {
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    std::uint16_t port;
  };
  // A last colon starts a port only where the host is plain or bracketed: ::1 without brackets is
  // all host and gets the default port. Ports run from 1 to 65535, and a colon with nothing after
  // it is refused rather than given the default.
  const Case cases[] = {
      {"example.org", true, "example.org", kDefaultPort},
      {"example.org:9000", true, "example.org", 9000},
      {"127.0.0.1:1", true, "127.0.0.1", 1},
      {"[::1]:65535", true, "::1", 65535},
      {"[::1]", true, "::1", kDefaultPort},
      {"::1", true, "::1", kDefaultPort},
      {"host:0", false, "", 0},
      {"host:65536", false, "", 0},
      {"host:", false, "", 0},
      {":80", false, "", 0},
      {"", false, "", 0},
      {"[::1", false, "", 0},
      {"a b:80", false, "", 0},
      {"a/b", false, "", 0},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so a result left from the one before cannot pass for this one.
    std::string host;
    std::uint16_t port = 0;
    EXPECT_EQ(parseAddress(c.text, host, port), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(host, c.host) << c.text;
      EXPECT_EQ(port, c.port) << c.text;
    }
  }
  const std::string code = randomCode();
  EXPECT_EQ(code.size(), 6u);
  EXPECT_TRUE(validCode(code));
  // A random code is already in normal form, so normalising it changes nothing.
  EXPECT_EQ(normalCode(code), code);
  EXPECT_FALSE(validCode(""));
  EXPECT_FALSE(validCode("with space"));
  // Chosen codes have a stricter length rule than validCode: seven characters are too few, eight
  // are enough, though random codes have six.
  EXPECT_FALSE(validChosenCode("ABC1234"));
  EXPECT_TRUE(validChosenCode("ABCD1234"));
  // Secrets: 128 bits, two never the same, compared whole.
  const std::string a = randomSecret(), b = randomSecret();
  EXPECT_TRUE(validSecret(a));
  EXPECT_NE(a, b);
  EXPECT_TRUE(sameSecret(a, a));
  EXPECT_FALSE(sameSecret(a, b));
  // The first 31 of 32 digits agree, so a comparison that stopped at the shorter length would
  // wrongly accept this.
  EXPECT_FALSE(sameSecret(a, a.substr(0, 31)));
}

}  // namespace
}  // namespace vastaron::net
