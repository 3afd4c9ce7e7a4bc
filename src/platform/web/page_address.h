// What the page's address asks for: a record file to replay (?replay=URL), a
// network game to join or watch (?join=HOST:PORT&code=CODE, ?watch=), the
// computer's players, level and pace (?computer=2, ?computer-level=easy|hard,
// ?computer-delay=MS). And the news the page is told about a replay or a
// network game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/common/computer_keys.h"
#include "platform/net/net_protocol.h"
#include "platform/net/net_session.h"

namespace vastaron::web {

// The network game the page's address asks for: where and how it joins.
struct PageJoin {
  net::Side side = net::Side::joiner;
  std::string address, host, code;
  std::uint16_t port = net::kDefaultPort;
};

// None, or the game to join; false, with what is wrong, for an address that
// cannot be followed.
bool readPageJoin(std::optional<PageJoin>& join, std::string& problem);

// The record file named in the address, fetched and checked; none without
// one. One that cannot be fetched or read is reported to the page, and the
// result is false: the page then plays no game.
bool fetchReplay(std::optional<std::string>& replay);

// The computer's players and level from the address, and its pause between
// keys (the window's default unless given).
ComputerSettings pageComputer();

// The seat's secret the browser keeps for the game with `code`, so a
// reloaded page comes back to its seat; none when it keeps none.
std::optional<std::string> keptSecret(const std::string& code);
void keepSecret(const std::string& code, const std::string& secret);

// "playing", "finished" or "failed", with a line to show.
void replayNews(const char* state, const std::string& text);
// How a network game goes: "joining"; "refused" (the address cannot be
// followed, or the host cannot be reached or refused: the page plays no
// game); "playing"; "failed" (the game stopped); "ended" (the other side has
// gone).
void networkNews(const char* state, const std::string& text);

}  // namespace vastaron::web
