// The network line protocol.
#include "platform/net/net_protocol.h"

#include <cctype>
#include <limits>
#include <random>
#include <vector>

#include "platform/common/key_script.h"
#include "platform/common/record_file.h"

namespace vastaron::net {
namespace {

// Turns one line of text into a typed Message and back, and supplies the codes, secrets, addresses
// and hash that go with those lines. parseLine checks the raw text, splits off the first word,
// finds its reader in kForms and hands it a Fields cursor; the reader takes the fields in order
// and checks them as it goes. A failed check on that path ends in bad, which throws, so a caller
// gets a complete message or an exception. formatLine goes the other way and must write the fields
// in the order the reader takes them. Nothing is remembered between calls.
constexpr std::size_t kMaxVersionLength = 32;
constexpr int kMaxProtocolNumber = 999'999;
// No 0/O, 1/I/L, 2/Z, 5/S or 8/B: a code read aloud or copied by hand comes out right.
constexpr std::string_view kCodeLetters = "ACDEFGHJKMNPQRTUVWXY34679";
constexpr std::string_view kHexDigits = "0123456789abcdef";

[[noreturn]] void bad(const std::string& what) { throw ProtocolError(what); }

// The fields of a line after its first word, read in turn. The last field of
// some lines (a reason, a key) may hold blanks and takes the rest.
class Fields {
 public:
  // any_ tells whether a field is still to be read, which an empty rest_ cannot: once "mark 5 "
  // has given up its 5, rest_ is empty but any_ is still true, so end() refuses the trailing
  // blank. The views point into the caller's line, which must outlive this object.
  Fields(std::string_view head, std::string_view rest) : head_(head), rest_(rest), any_(!rest.empty()) {}

  std::string_view next() {
    if (!any_) missing();
    const std::size_t space = rest_.find(' ');
    const std::string_view field = rest_.substr(0, space);
    if (space == std::string_view::npos) {
      rest_ = {};
      any_ = false;
    } else {
      rest_ = rest_.substr(space + 1);
    }
    return field;
  }
  std::string_view rest() {
    if (!any_) missing();
    any_ = false;
    return rest_;
  }
  bool more() const { return any_; }
  void end() const {
    if (any_) bad("'" + std::string(head_) + "' has a field too many");
  }

 private:
  [[noreturn]] void missing() const { bad("'" + std::string(head_) + "' lacks a field"); }

  std::string_view head_, rest_;
  bool any_;
};

bool printable(std::string_view text) {
  for (const char c : text)
    if (c < 0x20 || c > 0x7e) return false;
  return true;
}

// Decimal digits up to `most`; anything else, or more, is refused.
std::uint64_t number(std::string_view text, const char* what, std::uint64_t most) {
  const auto refuse = [&] { bad(std::string("expected ") + what + ", not '" + std::string(text.substr(0, 24)) + "'"); };
  if (text.empty() || text.size() > std::numeric_limits<std::uint64_t>::digits10 + 1) refuse();
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') refuse();
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, so value cannot wrap. With a limit of 999999 and value at 99999,
    // a 9 passes, since (999999 - 9) / 10 is 99999; with value at 100000 even a 0 is refused. The
    // limit must be at least 9, or the subtraction itself could wrap.
    if (value > (most - digit) / 10) refuse();
    value = value * 10 + digit;
  }
  return value;
}

std::uint64_t pollNumber(std::string_view text) {
  const std::uint64_t poll = number(text, "a poll number from 1 to 999999999999999", kLastRecordedPoll);
  if (poll == 0) bad("polls count from 1");
  return poll;
}

std::string version(std::string_view text) {
  if (text.empty() || text.size() > kMaxVersionLength) bad("expected a program version");
  for (const char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '+' && c != '~')
      bad("expected a program version, not '" + std::string(text) + "'");
  return std::string(text);
}

int protocolNumber(std::string_view text) {
  return static_cast<int>(number(text, "a protocol version", kMaxProtocolNumber));
}

std::string reason(std::string_view text) {
  if (text.size() > kMaxReasonLength) bad("the reason is too long");
  return std::string(text);
}

std::string secret(std::string_view text) {
  if (!validSecret(text)) bad("a seat's secret is 32 lower-case hexadecimal digits");
  return std::string(text);
}

std::string hex(std::uint64_t v) {
  std::string out(16, '0');
  // Fills from the right, low four bits first, and keeps the leading zeros that parseHex insists
  // on: 0x1f becomes fourteen zeros and then 1f.
  for (int i = 15; i >= 0; --i, v >>= 4) out[static_cast<std::size_t>(i)] = kHexDigits[v & 15];
  return out;
}

std::uint64_t parseHex(std::string_view text) {
  if (text.size() != 16) bad("expected 16 hexadecimal digits");
  std::uint64_t v = 0;
  for (const char c : text) {
    const std::size_t d = kHexDigits.find(c);
    if (d == std::string_view::npos) bad("expected 16 hexadecimal digits");
    // Sixteen digits of four bits fill the 64 exactly, so no bit is shifted out. kHexDigits holds
    // lower case alone, so an upper-case digit has been refused above.
    v = v << 4 | d;
  }
  return v;
}

std::string keyFromText(std::string_view text) {
  std::vector<ScriptStep> steps;
  // The script parser reports bad text as std::invalid_argument; turning that into ProtocolError
  // leaves callers of parseLine one exception type to catch for a bad line.
  try {
    steps = parseKeyScript(std::string(text));
  } catch (const std::invalid_argument& e) {
    bad(e.what());
  }
  if (steps.size() != 1 || steps[0].kind != ScriptStep::Kind::Key)
    bad("expected one key, not '" + std::string(text) + "'");
  return steps[0].key;
}

std::string printablePart(const std::string& text) {
  std::string out;
  // Other bytes are dropped, not replaced, and the limit counts the kept ones, so the result
  // passes the length check in reason().
  for (const char c : text)
    if (c >= 0x20 && c <= 0x7e && out.size() < kMaxReasonLength) out += c;
  return out;
}

// ---- one reader for each form of line

Message readHello(Fields& f) {
  Hello h;
  h.protocol = protocolNumber(f.next());
  h.program = version(f.next());
  const std::string_view wish = f.next();
  if (wish == "join")
    h.wish = Wish::join;
  else if (wish == "watch")
    h.wish = Wish::watch;
  else
    bad("expected join or watch, not '" + std::string(wish.substr(0, 24)) + "'");
  const std::string_view code = f.next();
  if (!validCode(code)) bad("a game code is 1 to 16 letters and digits");
  // Upper case from here on, so k7pqrt and K7PQRT compare equal as plain strings.
  h.code = normalCode(code);
  if (f.more()) h.secret = secret(f.next());
  f.end();
  return h;
}

Message readWelcome(Fields& f) {
  Welcome w;
  w.protocol = protocolNumber(f.next());
  w.program = version(f.next());
  w.seed = number(f.next(), "a seed", std::numeric_limits<std::uint64_t>::max());
  if (w.seed == 0) bad("a seed is from 1 up");
  const std::string_view player = f.next();
  if (player != "0" && player != "1" && player != "2") bad("a welcome is for player 1, 2 or a watcher (0)");
  w.player = player[0] - '0';
  const std::string_view history = f.next();
  // A history of 0 is allowed, so it is picked out before pollNumber, which refuses 0.
  w.history = history == "0" ? 0 : pollNumber(history);
  if (f.more()) w.secret = secret(f.next());
  f.end();
  return w;
}

Message readRefused(Fields& f) { return Refused{reason(f.rest())}; }
Message readBye(Fields& f) { return Bye{reason(f.rest())}; }

Message readKey(Fields& f) {
  KeyLine k;
  k.poll = pollNumber(f.next());
  const std::string_view player = f.next();
  if (player != "1" && player != "2") bad("a key's player is 1 or 2");
  k.player = player[0] - '0';
  k.key = keyFromText(f.rest());
  return k;
}

Message readMark(Fields& f) {
  Mark m{pollNumber(f.next())};
  f.end();
  return m;
}

Message readHash(Fields& f) {
  Hash h;
  h.poll = pollNumber(f.next());
  h.value = parseHex(f.next());
  f.end();
  return h;
}

Message readDesync(Fields& f) {
  Desync d{pollNumber(f.next())};
  f.end();
  return d;
}

struct LineForm {
  std::string_view head;
  Message (*read)(Fields&);
};

// Heads are compared whole, so the order of the entries does not matter. A new kind of message
// needs an entry here and an overload in formatLine's Format, without which std::visit does not
// compile.
constexpr LineForm kForms[] = {
    {"vastaron-net", readHello}, {"welcome", readWelcome}, {"refused", readRefused}, {"key", readKey},
    {"mark", readMark},          {"hash", readHash},       {"desync", readDesync},   {"bye", readBye},
};

// A line as it may come off the wire: some text, not too long, printable.
void checkText(std::string_view line) {
  if (line.empty()) bad("an empty line");
  if (line.size() > kMaxLineBytes) bad("a line longer than " + std::to_string(kMaxLineBytes) + " bytes");
  if (!printable(line)) bad("a line with bytes that are not printable text");
}

}  // namespace

Message parseLine(std::string_view line) {
  // Must come first: the readers quote pieces of the line in their errors, and this check keeps
  // control bytes out of them.
  checkText(line);
  const std::size_t space = line.find(' ');
  const std::string_view head = line.substr(0, space);
  Fields fields(head, space == std::string_view::npos ? std::string_view() : line.substr(space + 1));
  for (const LineForm& form : kForms)
    if (form.head == head) return form.read(fields);
  bad("unknown line '" + std::string(head.substr(0, 24)) + "'");
}

std::string formatLine(const Message& message) {
  struct Format {
    std::string operator()(const Hello& h) const {
      // An absent secret takes its blank with it; a trailing blank would be read as one more field
      // and refused as a bad secret.
      return "vastaron-net " + std::to_string(h.protocol) + " " + h.program + " " +
             (h.wish == Wish::join ? "join " : "watch ") + h.code + (h.secret.empty() ? "" : " " + h.secret);
    }
    std::string operator()(const Welcome& w) const {
      return "welcome " + std::to_string(w.protocol) + " " + w.program + " " + std::to_string(w.seed) + " " +
             std::to_string(w.player) + " " + std::to_string(w.history) + (w.secret.empty() ? "" : " " + w.secret);
    }
    std::string operator()(const Refused& r) const { return "refused " + printablePart(r.reason); }
    std::string operator()(const KeyLine& k) const {
      return "key " + std::to_string(k.poll) + " " + std::to_string(k.player) + " " + keyScriptText(k.key);
    }
    std::string operator()(const Mark& m) const { return "mark " + std::to_string(m.poll); }
    std::string operator()(const Hash& h) const { return "hash " + std::to_string(h.poll) + " " + hex(h.value); }
    std::string operator()(const Desync& d) const { return "desync " + std::to_string(d.poll); }
    std::string operator()(const Bye& b) const { return "bye " + printablePart(b.reason); }
  };
  return std::visit(Format{}, message);
}

bool validCode(std::string_view code) {
  if (code.empty() || code.size() > kMaxCodeLength) return false;
  for (const char c : code)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

bool validChosenCode(std::string_view code) { return validCode(code) && code.size() >= kMinChosenCodeLength; }

std::string normalCode(std::string_view code) {
  std::string out(code);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string randomCode() {
  std::random_device device;
  // Both bounds are included, hence the minus one. The distribution gives the letters equal
  // chances, which a plain remainder by 25 would not.
  std::uniform_int_distribution<std::size_t> pick(0, kCodeLetters.size() - 1);
  std::string code;
  for (std::size_t i = 0; i < kRandomCodeLength; ++i) code += kCodeLetters[pick(device)];
  return code;
}

// 25 letters in six places give 25 to the sixth, or 244,140,625 codes.
std::uint64_t randomCodeCount() {
  std::uint64_t n = 1;
  for (std::size_t i = 0; i < kRandomCodeLength; ++i) n *= kCodeLetters.size();
  return n;
}

bool validSecret(std::string_view secret) {
  if (secret.size() != kSecretDigits) return false;
  for (const char c : secret)
    if (kHexDigits.find(c) == std::string_view::npos) return false;
  return true;
}

std::string randomSecret() {
  // std::random_device reads the system's random source (getrandom or
  // /dev/urandom on Linux): 32 bits a call, four calls for 128.
  std::random_device device;
  std::string out;
  for (int word = 0; word < 4; ++word) {
    std::uint32_t bits = device();
    for (int i = 0; i < 8; ++i, bits >>= 4) out += kHexDigits[bits & 15];
  }
  return out;
}

bool sameSecret(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Differences are gathered with OR and the loop has no early exit, so it runs to the end
  // wherever the first one lies. The length test above may return early, as it depends on no digit
  // of either secret.
  unsigned char differ = 0;
  for (std::size_t i = 0; i < a.size(); ++i) differ |= static_cast<unsigned char>(a[i] ^ b[i]);
  return differ == 0;
}

bool parsePort(std::string_view text, std::uint16_t& port) {
  // Five digits give at most 99999, so value cannot overflow; the range test below turns away 0
  // and 65536 to 99999. On failure port is left as it was.
  if (text.empty() || text.size() > 5) return false;
  unsigned value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value < 1 || value > 65535) return false;
  port = static_cast<std::uint16_t>(value);
  return true;
}

bool parseAddress(std::string_view text, std::string& host, std::uint16_t& port) {
  // Stands unless a port follows. Either output may already be written when the answer is false,
  // so use them only on true.
  port = kDefaultPort;
  std::string_view rest;
  if (!text.empty() && text[0] == '[') {
    const std::size_t close = text.find(']');
    // A close of 1 means an empty pair of brackets. For [::1]:9000 close is 4, host becomes ::1
    // and rest :9000.
    if (close == std::string_view::npos || close == 1) return false;
    host = std::string(text.substr(1, close - 1));
    rest = text.substr(close + 1);
    if (!rest.empty() && rest[0] != ':') return false;
  } else {
    const std::size_t colon = text.find(':');
    // With two colons or more and no brackets, a port could not be told from the address: ::1 is
    // taken whole as the host, while play:9000 splits at its one colon.
    if (colon != std::string_view::npos && text.find(':', colon + 1) != std::string_view::npos) {
      host = std::string(text);  // a bare IPv6 address
      rest = {};
    } else {
      host = std::string(text.substr(0, colon));
      rest = colon == std::string_view::npos ? std::string_view() : text.substr(colon);
    }
  }
  if (host.empty() || host.size() > 253) return false;
  for (const char c : host)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ':' && c != '_') return false;
  if (rest.empty()) return true;
  return parsePort(rest.substr(1), port);
}

std::uint64_t hashText(std::string_view text) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (const char c : text) {
    // The XOR comes before the multiplication, which is what sets FNV-1a apart from FNV-1. The
    // cast keeps bytes from 0x80 up from being sign-extended, which would make the hash depend on
    // the platform's char.
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  return h;
}

}  // namespace vastaron::net
