// Feeds arbitrary bytes, one line per line end, to both sides of network play:
// the host taking them as a connection's lines, and a joiner taking them as
// its host's. Whatever comes, each side must end the connection or take the
// lines, never crash, hang or keep more than it may; every line it reads must
// come out the same when written again.
// libFuzzer options: -max_len=8192
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "net/memory_link.h"
#include "platform/common/key_journal.h"
#include "platform/net/net_protocol.h"
#include "platform/net/net_session.h"
#include "screen/program_end.h"
#include "state/game.h"

namespace {

using namespace vastaron;
using namespace vastaron::net;

void check(bool ok, const char* what) { fuzzing::check(ok, "net_protocol", what); }

std::vector<std::string> splitLines(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n')
      lines.emplace_back();
    else
      lines.back() += static_cast<char>(data[i]);
  }
  return lines;
}

// A few polls of a side's game, as the journal would ask them.
void poll(NetSession& session, int polls) {
  std::vector<std::string> keys;
  for (int n = 1; n <= polls; ++n) {
    try {
      keys.clear();
      session.keysAt(JournalPoll{static_cast<std::uint64_t>(n), 30}, keys);
      session.nextKeyDue(JournalPoll{static_cast<std::uint64_t>(n), 30});
      for (const auto& key : keys) session.keyDelivered(static_cast<std::uint64_t>(n), key);
    } catch (const ProgramEnd&) {
      return;
    } catch (const Disagreement&) {
      return;
    }
  }
}

SessionSettings settings(Side side) {
  SessionSettings s;
  s.side = side;
  s.code = "FUZZ";
  s.recordDirectory = fuzzing::scratchDirectory();
  s.peerWait = std::chrono::milliseconds(0);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> lines = splitLines(data, size);
  for (const std::string& line : lines) {
    try {
      const std::string again = formatLine(parseLine(line));
      check(formatLine(parseLine(again)) == again, "a line read and written again reads back the same");
      check(again.size() <= kMaxLineBytes, "a line written is no longer than a line may be");
    } catch (const ProtocolError&) {
    }
  }

  std::string log;
  const Teller tell = [&log](const std::string& line) { log = line; };
  {
    // The host: a greeting of the right code first, so the rest reaches play.
    testing::MemoryLink link;
    NetSession host(link, settings(Side::host), tell);
    KeyJournal journal;
    host.attach(journal);
    link.open(1);
    link.line(1, std::string("vastaron-net 2 ") + VASTARON_VERSION + " join FUZZ");
    for (const std::string& line : lines) link.line(1, line);
    link.drop(1);
    // Player 2's turn: the host follows what came.
    Screen screen;
    Game game(screen);
    host.wrap([&](Game& g) {
      g.state.currentPlayer = 2;
      poll(host, 40);
    })(game);
  }
  {
    testing::MemoryLink link;
    NetSession joiner(link, settings(Side::joiner), tell);
    link.open(1);
    for (const std::string& line : lines) link.line(1, line);
    link.drop(1);
    std::string problem;
    if (joiner.awaitWelcome(std::chrono::milliseconds(0), problem)) {
      KeyJournal journal;
      joiner.attach(journal);
      poll(joiner, 40);
    }
  }
  return 0;
}
