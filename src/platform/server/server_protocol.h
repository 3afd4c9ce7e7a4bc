// What the game server adds to the network play's lines (platform/net): the
// codes of its games, and how it keeps a seat's secret.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/net/net_protocol.h"

namespace vastaron::server {

// A game code: kServerCodeLength letters of the 25 that cannot be mistaken
// for each other, so 25^16 (about 2.3e22, 74 bits) codes to guess from. A
// source waits up to a minute after each wrong code, so finding any one of a
// million games takes one address about 4e10 years, a million addresses 4e4.
inline constexpr std::size_t kServerCodeLength = net::kMaxCodeLength;

// A code for a new game, from OpenSSL's generator (seeded by the system's
// random source).
std::string newGameCode();
// What the store keeps of a secret: its SHA-256, so a copy of the database
// cannot take a seat.
std::string secretDigest(std::string_view secret);

}  // namespace vastaron::server
