// The network line protocol.
#include "platform/net/net_protocol.h"

#include <cctype>
#include <random>
#include <vector>

#include "platform/common/key_script.h"
#include "platform/common/record_file.h"

namespace vastaron::net {
namespace {

constexpr std::size_t kMaxVersionLength = 32;
// No 0/O, 1/I/L, 2/Z, 5/S or 8/B: a code read aloud or copied by hand comes out right.
constexpr std::string_view kCodeLetters = "ACDEFGHJKMNPQRTUVWXY34679";

[[noreturn]] void bad(const std::string& what) { throw ProtocolError(what); }

std::vector<std::string_view> splitWords(std::string_view line, std::size_t most) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at <= line.size() && words.size() + 1 < most) {
    const std::size_t space = line.find(' ', at);
    if (space == std::string_view::npos) break;
    words.push_back(line.substr(at, space - at));
    at = space + 1;
  }
  words.push_back(line.substr(at));
  return words;
}

bool printable(std::string_view text) {
  for (const char c : text)
    if (c < 0x20 || c > 0x7e) return false;
  return true;
}

std::uint64_t number(std::string_view text, const char* what) {
  if (text.empty() || text.size() > 15) bad(std::string("expected ") + what + ", not '" + std::string(text) + "'");
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') bad(std::string("expected ") + what + ", not '" + std::string(text) + "'");
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

std::uint64_t pollNumber(std::string_view text) {
  const std::uint64_t poll = number(text, "a poll number");
  if (poll == 0 || poll > kLastRecordedPoll) bad("poll " + std::string(text) + " is outside any game");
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
  if (text.size() > 6) bad("expected a protocol version");
  return static_cast<int>(number(text, "a protocol version"));
}

std::string reason(std::string_view text) {
  if (text.size() > kMaxReasonLength) bad("the reason is too long");
  return std::string(text);
}

void wordCount(const std::vector<std::string_view>& words, std::size_t n) {
  if (words.size() != n) bad("'" + std::string(words[0]) + "' needs " + std::to_string(n - 1) + " fields");
}

std::string hex(std::uint64_t v) {
  static const char* digits = "0123456789abcdef";
  std::string out(16, '0');
  for (int i = 15; i >= 0; --i, v >>= 4) out[static_cast<std::size_t>(i)] = digits[v & 15];
  return out;
}

std::uint64_t parseHex(std::string_view text) {
  if (text.size() != 16) bad("expected 16 hexadecimal digits");
  std::uint64_t v = 0;
  for (const char c : text) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else
      bad("expected 16 hexadecimal digits");
    v = v << 4 | static_cast<std::uint64_t>(d);
  }
  return v;
}

std::string keyFromText(std::string_view text) {
  std::vector<ScriptStep> steps;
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
  for (const char c : text)
    if (c >= 0x20 && c <= 0x7e && out.size() < kMaxReasonLength) out += c;
  return out;
}

}  // namespace

Message parseLine(std::string_view line) {
  if (line.empty()) bad("an empty line");
  if (line.size() > kMaxLineBytes) bad("a line longer than " + std::to_string(kMaxLineBytes) + " bytes");
  if (!printable(line)) bad("a line with bytes that are not printable text");
  const std::string_view head = line.substr(0, line.find(' '));
  // Reasons and keys may hold blanks: they are the last field and take the rest.
  if (head == "refused" || head == "bye") {
    const auto words = splitWords(line, 2);
    wordCount(words, 2);
    if (head == "refused") return Refused{reason(words[1])};
    return Bye{reason(words[1])};
  }
  if (head == "key") {
    const auto words = splitWords(line, 4);
    wordCount(words, 4);
    KeyLine k;
    k.poll = pollNumber(words[1]);
    if (words[2] != "1" && words[2] != "2") bad("a key's player is 1 or 2");
    k.player = words[2][0] - '0';
    k.key = keyFromText(words[3]);
    return k;
  }
  const auto words = splitWords(line, 8);
  if (head == "vastaron-net") {
    wordCount(words, 5);
    Hello h;
    h.protocol = protocolNumber(words[1]);
    h.program = version(words[2]);
    if (words[3] == "join")
      h.wish = Wish::join;
    else if (words[3] == "watch")
      h.wish = Wish::watch;
    else
      bad("expected join or watch, not '" + std::string(words[3]) + "'");
    if (!validCode(words[4])) bad("a game code is 1 to 16 letters and digits");
    h.code = normalCode(words[4]);
    return h;
  }
  if (head == "welcome") {
    wordCount(words, 6);
    Welcome w;
    w.protocol = protocolNumber(words[1]);
    w.program = version(words[2]);
    w.seed = number(words[3], "a seed");
    if (w.seed == 0) bad("a seed is from 1 up");
    if (words[4] != "0" && words[4] != "2") bad("a welcome is for player 2 or a watcher (0)");
    w.player = words[4][0] - '0';
    w.history = words[5] == "0" ? 0 : pollNumber(words[5]);
    return w;
  }
  if (head == "mark") {
    wordCount(words, 2);
    return Mark{pollNumber(words[1])};
  }
  if (head == "hash") {
    wordCount(words, 3);
    return Hash{pollNumber(words[1]), parseHex(words[2])};
  }
  if (head == "desync") {
    wordCount(words, 2);
    return Desync{pollNumber(words[1])};
  }
  bad("unknown line '" + std::string(head.substr(0, 24)) + "'");
}

std::string formatLine(const Message& message) {
  struct Format {
    std::string operator()(const Hello& h) const {
      return "vastaron-net " + std::to_string(h.protocol) + " " + h.program + " " +
             (h.wish == Wish::join ? "join " : "watch ") + h.code;
    }
    std::string operator()(const Welcome& w) const {
      return "welcome " + std::to_string(w.protocol) + " " + w.program + " " + std::to_string(w.seed) + " " +
             std::to_string(w.player) + " " + std::to_string(w.history);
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

std::string normalCode(std::string_view code) {
  std::string out(code);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string randomCode() {
  std::random_device device;
  std::uniform_int_distribution<std::size_t> pick(0, kCodeLetters.size() - 1);
  std::string code;
  for (int i = 0; i < 6; ++i) code += kCodeLetters[pick(device)];
  return code;
}

bool parsePort(std::string_view text, std::uint16_t& port) {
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
  port = kDefaultPort;
  std::string_view rest;
  if (!text.empty() && text[0] == '[') {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos || close == 1) return false;
    host = std::string(text.substr(1, close - 1));
    rest = text.substr(close + 1);
    if (!rest.empty() && rest[0] != ':') return false;
  } else {
    const std::size_t colon = text.find(':');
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
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  return h;
}

}  // namespace vastaron::net
