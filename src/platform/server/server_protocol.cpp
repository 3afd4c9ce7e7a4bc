// The server's greeting and welcome lines, codes and secrets.
#include "platform/server/server_protocol.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace vastaron::server {
namespace {

// No 0/O, 1/I/L, 2/Z, 5/S or 8/B, as the network play's own codes.
constexpr std::string_view kCodeLetters = "ACDEFGHJKMNPQRTUVWXY34679";
constexpr std::string_view kHexDigits = "0123456789abcdef";

[[noreturn]] void bad(const std::string& what) { throw net::ProtocolError(what); }

std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  while (at <= line.size()) {
    const std::size_t space = line.find(' ', at);
    out.push_back(line.substr(at, space == std::string_view::npos ? std::string_view::npos : space - at));
    if (space == std::string_view::npos) break;
    at = space + 1;
  }
  return out;
}

std::uint64_t number(std::string_view text, const char* what) {
  if (text.empty() || text.size() > 15) bad(std::string("expected ") + what);
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') bad(std::string("expected ") + what);
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

std::string programVersion(std::string_view text) {
  if (text.empty() || text.size() > 32) bad("expected a program version");
  for (const char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '+' && c != '~')
      bad("expected a program version");
  return std::string(text);
}

void checkLine(std::string_view line) {
  if (line.size() > net::kMaxLineBytes) bad("a line too long");
  for (const char c : line)
    if (c < 0x20 || c > 0x7e) bad("a line with bytes that are not printable text");
}

// Letters drawn from OpenSSL's generator, which the system's random source
// seeds; a byte past the last whole run of the alphabet is drawn again, so
// every letter is as likely.
std::string randomText(std::string_view letters, std::size_t length) {
  const unsigned limit = 256 - 256 % static_cast<unsigned>(letters.size());
  std::string out;
  while (out.size() < length) {
    unsigned char bytes[64];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("the system's random source failed");
    for (const unsigned char b : bytes)
      if (b < limit && out.size() < length) out += letters[b % letters.size()];
  }
  return out;
}

}  // namespace

Greeting parseGreeting(std::string_view line) {
  checkLine(line);
  const auto w = words(line);
  if (w[0] != "vastaron-net") bad("not a vastaron greeting");
  if (w.size() != 5 && w.size() != 6) bad("a greeting has 4 or 5 fields");
  Greeting g;
  g.protocol = static_cast<int>(number(w[1].size() > 6 ? std::string_view("x") : w[1], "a protocol version"));
  g.program = programVersion(w[2]);
  if (w[3] == "join")
    g.wish = net::Wish::join;
  else if (w[3] == "watch")
    g.wish = net::Wish::watch;
  else
    bad("expected join or watch");
  if (!net::validCode(w[4])) bad("a game code is 1 to 16 letters and digits");
  g.code = net::normalCode(w[4]);
  if (w.size() == 6) {
    if (!validSecret(w[5])) bad("a seat secret is 32 lower-case hexadecimal digits");
    g.secret = std::string(w[5]);
  }
  return g;
}

std::string greetingLine(const Greeting& g) {
  std::string line = "vastaron-net " + std::to_string(g.protocol) + " " + g.program +
                     (g.wish == net::Wish::join ? " join " : " watch ") + g.code;
  if (!g.secret.empty()) line += " " + g.secret;
  return line;
}

std::string welcomeLine(const SeatWelcome& w) {
  std::string line = "welcome " + std::to_string(kServerProtocol) + " " + w.program + " " + std::to_string(w.seed) +
                     " " + std::to_string(w.player) + " " + std::to_string(w.history);
  if (!w.secret.empty()) line += " " + w.secret;
  return line;
}

SeatWelcome parseWelcome(std::string_view line) {
  checkLine(line);
  const auto w = words(line);
  if (w[0] != "welcome" || (w.size() != 6 && w.size() != 7)) bad("expected a welcome");
  if (number(w[1], "a protocol version") != kServerProtocol) bad("another protocol version");
  SeatWelcome out;
  out.program = programVersion(w[2]);
  out.seed = number(w[3], "a seed");
  if (w[4] != "0" && w[4] != "1" && w[4] != "2") bad("a welcome is for player 1 or 2, or a watcher (0)");
  out.player = w[4][0] - '0';
  out.history = number(w[5], "a poll number");
  if (w.size() == 7) {
    if (!validSecret(w[6])) bad("a seat secret is 32 lower-case hexadecimal digits");
    out.secret = std::string(w[6]);
  }
  return out;
}

bool validSecret(std::string_view secret) {
  if (secret.size() != kSecretLength) return false;
  for (const char c : secret)
    if (kHexDigits.find(c) == std::string_view::npos) return false;
  return true;
}

std::string newSecret() { return randomText(kHexDigits, kSecretLength); }

std::string newGameCode() { return randomText(kCodeLetters, kServerCodeLength); }

std::string secretDigest(std::string_view secret) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(secret.data(), secret.size(), digest, &length, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 is not available");
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    out += kHexDigits[digest[i] >> 4];
    out += kHexDigits[digest[i] & 15];
  }
  return out;
}

}  // namespace vastaron::server
