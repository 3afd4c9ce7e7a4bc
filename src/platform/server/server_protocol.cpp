// The server's codes and secrets.
#include "platform/server/server_protocol.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace vastaron::server {
namespace {

// No 0/O, 1/I/L, 2/Z, 5/S or 8/B, as the network play's own codes.
constexpr std::string_view kCodeLetters = "ACDEFGHJKMNPQRTUVWXY34679";
constexpr std::string_view kHexDigits = "0123456789abcdef";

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
