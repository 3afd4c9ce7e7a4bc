// What the game server adds to the network lines: the greeting and welcome
// with a seat's secret, the refusals it gives, fresh game codes and seat
// secrets. Every other line (keys, marks, hashes, goodbyes) is the network
// play's own, parsed by platform/net.
//
//   vastaron-net 2 VERSION join|watch CODE [SECRET]   a player takes a free seat, or its own with SECRET
//   welcome 2 VERSION SEED PLAYER HISTORY [SECRET]    PLAYER 1 or 2 (0 a watcher); SECRET only to
//                                                     whoever has just taken a free seat
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/net/net_protocol.h"

namespace vastaron::server {

inline constexpr int kServerProtocol = 2;
// A game code: kServerCodeLength letters of the 25 that cannot be mistaken
// for each other, so 25^16 (about 1.5e22, 74 bits) codes to guess from.
inline constexpr std::size_t kServerCodeLength = 16;
inline constexpr std::size_t kSecretLength = 32;  // lower-case hex: 128 bits

// Every refusal before the code is known to be right reads the same, so a
// guess learns nothing.
inline constexpr std::string_view kWrongCode = "wrong code or no such game";
inline constexpr std::string_view kSeatTaken = "this seat is taken";

struct Greeting {
  int protocol = kServerProtocol;
  std::string program;
  net::Wish wish = net::Wish::join;
  std::string code;    // in its normal form
  std::string secret;  // "" without one
};

// Throws net::ProtocolError for anything but a greeting.
Greeting parseGreeting(std::string_view line);
std::string greetingLine(const Greeting& g);

struct SeatWelcome {
  std::string program;
  std::uint64_t seed = 1;
  int player = 0;  // 1, 2, or 0 for a watcher
  std::uint64_t history = 0;
  std::string secret;
};
std::string welcomeLine(const SeatWelcome& w);
// Throws net::ProtocolError for anything but a welcome.
SeatWelcome parseWelcome(std::string_view line);

bool validSecret(std::string_view secret);
// 128 bits from the system's random source.
std::string newSecret();
// A code for a new game.
std::string newGameCode();
// What the store keeps of a secret: its SHA-256, so a copy of the database
// cannot take a seat.
std::string secretDigest(std::string_view secret);

}  // namespace vastaron::server
