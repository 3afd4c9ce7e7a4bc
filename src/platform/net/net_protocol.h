// The lines two machines playing one game send each other. Every line is one
// WebSocket text message of printable ASCII, at most kMaxLineBytes long:
//
//   vastaron-net PROTOCOL VERSION join|watch CODE [SECRET]
//                             first line of a joiner or watcher; SECRET is the
//                             seat's, given when coming back to a seat
//   welcome PROTOCOL VERSION SEED PLAYER HISTORY [SECRET]
//                             the host's answer: the game's first seed, the
//                             player's number (0 for a watcher), the last poll
//                             of the journal sent after it, and the seat's
//                             secret to the player who has just taken it
//   refused REASON            the host's answer to a wrong code or version, or
//                             to a taken seat; nothing else follows
//   key POLL PLAYER KEY       a key PLAYER (1 or 2) typed, reaching the game at
//                             POLL, in the key-script grammar
//   mark POLL                 every key typed at polls up to POLL is sent
//   hash POLL HEX             the saved-game form's hash at a change of turn
//   desync POLL               the sender found the hashes differ there
//   bye REASON                the sender's game has ended
//
// Parsing never trusts the text: anything else is a ProtocolError naming what
// is wrong, and the connection it came on is closed. Every number read is
// bounded: polls by kLastRecordedPoll, as in record files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace vastaron::net {

inline constexpr int kProtocolVersion = 2;
inline constexpr std::size_t kMaxLineBytes = 512;
inline constexpr std::uint16_t kDefaultPort = 8642;
inline constexpr std::size_t kMaxCodeLength = 16;
// A code the host chooses (--code) is at least this long; the random ones
// are shorter but drawn from the whole space (see randomCode).
inline constexpr std::size_t kMinChosenCodeLength = 8;
inline constexpr std::size_t kRandomCodeLength = 6;
inline constexpr std::size_t kMaxReasonLength = 200;
// A seat's secret: 128 bits from the system's random source, as 32 lower-case
// hexadecimal digits.
inline constexpr std::size_t kSecretDigits = 32;

// Every refusal before the code is known reads the same, whatever was wrong
// (no greeting, a wrong code, a source still waiting after a wrong code): a
// guesser learns nothing from it.
inline constexpr std::string_view kRefusedUnknown = "wrong code or no such game";
// The code was right but the seat has a player and no right secret came.
inline constexpr std::string_view kRefusedSeatTaken = "this seat is taken";
inline constexpr std::string_view kRefusedNoRoom = "no room for another watcher";

struct ProtocolError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class Wish { join, watch };

struct Hello {
  int protocol = kProtocolVersion;
  std::string program;  // the program's version
  Wish wish = Wish::join;
  std::string code;
  std::string secret;  // "" for none
};
struct Welcome {
  int protocol = kProtocolVersion;
  std::string program;
  std::uint64_t seed = 1;
  int player = 2;  // 0: a watcher
  std::uint64_t history = 0;
  std::string secret;  // "" for none
};
struct Refused {
  std::string reason;
};
struct KeyLine {
  std::uint64_t poll = 0;
  int player = 1;
  std::string key;  // as inkey() returns it
};
struct Mark {
  std::uint64_t poll = 0;
};
struct Hash {
  std::uint64_t poll = 0;
  std::uint64_t value = 0;
};
struct Desync {
  std::uint64_t poll = 0;
};
struct Bye {
  std::string reason;
};

using Message = std::variant<Hello, Welcome, Refused, KeyLine, Mark, Hash, Desync, Bye>;

// Throws ProtocolError for a line that is not one of the forms above.
Message parseLine(std::string_view line);
// The line for a message; a reason is cut to its printable part.
std::string formatLine(const Message& message);

// A game code: 1 to kMaxCodeLength letters and digits, compared without case.
bool validCode(std::string_view code);
// A code a host may choose: a valid one of at least kMinChosenCodeLength.
bool validChosenCode(std::string_view code);
std::string normalCode(std::string_view code);
// A fresh code of kRandomCodeLength letters and digits that cannot be
// mistaken for each other when read aloud or copied by hand.
std::string randomCode();
// How many codes randomCode can draw.
std::uint64_t randomCodeCount();

// A seat's secret, kSecretDigits lower-case hexadecimal digits.
bool validSecret(std::string_view secret);
// A fresh one from the system's random source.
std::string randomSecret();
// Compares two secrets in a time that does not tell where they first differ.
bool sameSecret(std::string_view a, std::string_view b);

// "HOST", "HOST:PORT", "[V6ADDRESS]" or "[V6ADDRESS]:PORT"; false when it is
// none of them or the port is not 1 to 65535.
bool parseAddress(std::string_view text, std::string& host, std::uint16_t& port);
// A port from digits, 1 to 65535; false otherwise.
bool parsePort(std::string_view text, std::uint16_t& port);

// FNV-1a, 64 bits: both machines hash the same bytes the same way.
std::uint64_t hashText(std::string_view text);

}  // namespace vastaron::net
