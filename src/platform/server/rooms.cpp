// The games in memory: seats, journals on their way to the store, and the
// lines passed on.
#include "platform/server/rooms.h"

#include <algorithm>
#include <random>

#include "platform/net/net_protocol.h"
#include "platform/server/server_protocol.h"

namespace vastaron::server {
namespace {

constexpr int kCreateTries = 4;  // codes tried when a fresh one is taken (never, in practice)

// Both ends of the range are included, so a seed is never 0 and has at most nine digits.
std::uint64_t freshSeed() {
  std::random_device device;
  return std::uniform_int_distribution<std::uint64_t>(1, 999'999'999)(device);
}

// The furthest poll the game's record reaches: marks 120 and 95 with a last key at 130 give 130.
// It is 0 for a game with neither marks nor keys.
std::uint64_t historyEnd(const StoredGame& g) { return std::max({g.marks[0], g.marks[1], g.lastKeyPoll}); }

}  // namespace

Rooms::Rooms(StoreWorker& store, const ServerLimits& limits, ServerLog& log, Post post)
    : store_(store), limits_(limits), log_(log), post_(std::move(post)), joins_(limits.joins) {}

// ---- new games

void Rooms::createGame(Pace pace, const std::string& address,
                       std::function<void(const std::string&, const std::string&)> done) {
  // Shared by the two callbacks below: the store job fills in the code, and the completion reads
  // it from the same object.
  auto made = std::make_shared<StoredGame>();
  made->seed = freshSeed();
  made->pace = pace;
  store_.submit(
      [made](GameStore& s) {
        // Each round draws another code, and a false from the store leads to the next try. After
        // the fourth the job throws instead of leaving a code that was not stored.
        for (int i = 0; i < kCreateTries; ++i) {
          made->code = newGameCode();
          if (s.createGame(*made)) return;
        }
        throw StoreError("no free game code");
      },
      [this, made, address, done = std::move(done)](const std::string& error) {
        if (!error.empty()) {
          log_.event("store-failed", {{"doing", "create"}, {"error", error}});
          return done("", error);
        }
        ++counts_.gamesCreated;
        log_.event("game-created",
                   {{"game", codeForLog(made->code)}, {"pace", paceName(made->pace)}, {"from", address}});
        done(made->code, "");
      });
}

// ---- greetings

Rooms::Room& Rooms::roomFor(const std::string& code) { return rooms_[code]; }

// Checks run from the cheapest to the one that needs the store: the rate of the address, the form
// of the line, the backoff after wrong codes, the version, the code in the path. A greeting that
// passes them is seated at once when its game is in memory, or waits in the room until it is.
void Rooms::greet(const std::shared_ptr<Peer>& peer, const std::string& pathCode, const std::string& line) {
  if (!joins_.take(peer->address())) {
    ++counts_.refusedRate;
    return refuse(peer, "too many tries from your address; wait a minute");
  }
  const auto now = net::Clock::now();
  // Every refusal before the code is known reads the same.
  const net::Hello* h = nullptr;
  net::Message m;
  try {
    m = net::parseLine(line);
    h = std::get_if<net::Hello>(&m);
  } catch (const net::ProtocolError&) {
  }
  // A malformed line, another kind of message and an address still held back all get the same
  // answer, so the reply does not tell which it was.
  if (!h || !backoff_.mayTry(peer->address(), now)) {
    ++counts_.refusedCode;
    return refuse(peer, net::kRefusedUnknown);
  }
  const net::Hello g = *h;
  if (g.protocol != net::kProtocolVersion || g.program != VASTARON_VERSION)
    return refuse(peer, std::string("this server plays vastaron ") + VASTARON_VERSION + " (network protocol " +
                            std::to_string(net::kProtocolVersion) + "), yours is vastaron " + g.program +
                            " (network protocol " + std::to_string(g.protocol) + ")");
  // An empty `pathCode` skips this check. A mismatch counts as a wrong code for the address, just
  // as an unknown game does.
  if (!pathCode.empty() && g.code != pathCode) return wrongCode(peer);
  // Set before any store job starts: `take` drops a peer that speaks in this stage, and the
  // completions test it to learn whether the peer is still there.
  peer->place.stage = Peer::Place::Stage::joining;
  peer->place.code = g.code;
  Room& room = roomFor(g.code);
  if (room.loaded) return seatGreeting(room, peer, line);
  // Greetings that come during a load join the same list, so three of them cause one read of the
  // store, not three.
  room.waiting.emplace_back(peer, line);
  if (!room.loading) load(g.code);
}

void Rooms::load(const std::string& code) {
  auto found = std::make_shared<std::optional<StoredGame>>();
  Room& room = roomFor(code);
  // Each job counted here keeps `forgetIfIdle` from erasing the room. The completion can then look
  // it up by code and find the same room, with its waiting greetings.
  ++room.jobs;
  room.loading = true;
  store_.submit([code, found](GameStore& s) { *found = s.findGame(code); },
                [this, code, found](const std::string& error) {
                  Room& room = roomFor(code);
                  --room.jobs;
                  room.loading = false;
                  // Taken out of the room first, because a room with waiting greetings is not
                  // forgotten, and the failure path below relies on that to clean up.
                  auto waiting = std::move(room.waiting);
                  room.waiting.clear();
                  if (!error.empty() || !*found) {
                    if (!error.empty()) log_.event("store-failed", {{"doing", "load"}, {"error", error}});
                    for (auto& [peer, line] : waiting) {
                      // No error and no game means the code is wrong, which counts against the
                      // address. A store failure is not the peer's doing and leaves its backoff
                      // alone.
                      if (error.empty()) {
                        wrongCode(peer);
                      } else {
                        refuse(peer, "the game server cannot read its games now; try again later");
                      }
                    }
                    // The room was made before anyone knew whether the code exists. Erasing it
                    // here keeps wrong codes from piling up in memory.
                    forgetIfIdle(code);
                    return;
                  }
                  room.game = std::move(**found);
                  room.loaded = true;
                  // A connection may have closed while it waited; its stage is then gone, and it
                  // must not be given a seat.
                  for (auto& [peer, line] : waiting)
                    if (peer->place.stage == Peer::Place::Stage::joining) seatGreeting(room, peer, line);
                  forgetIfIdle(code);
                });
}

void Rooms::wrongCode(const std::shared_ptr<Peer>& peer) {
  backoff_.wrongCode(peer->address(), net::Clock::now());
  ++counts_.refusedCode;
  refuse(peer, net::kRefusedUnknown);
}

// Needs a loaded room. A watcher goes straight to the journal, a greeting with a secret gets the
// seat whose digest matches, and one without a secret gets the first seat that has no digest,
// along with a new secret.
void Rooms::seatGreeting(Room& room, const std::shared_ptr<Peer>& peer, const std::string& line) {
  const net::Hello g = std::get<net::Hello>(net::parseLine(line));  // it was read before
  backoff_.rightCode(peer->address());
  if (g.wish == net::Wish::watch) return sendJournal(room, peer, 0, "");
  // A secret claims a particular seat. When it matches neither digest the greeting is refused,
  // even if the other seat is still free.
  if (!g.secret.empty()) {
    const std::string digest = secretDigest(g.secret);
    for (int seat = 1; seat <= 2; ++seat)
      if (room.game.seatDigests[seat - 1] == digest) {
        if (auto old = room.seats[seat - 1]) {
          // The same player, come back on a new connection: the old one is stale.
          room.seats[seat - 1].reset();
          // With the seat emptied and the stage gone, the later `closed` call for the old
          // connection neither logs a player leaving nor turns a live game to turns.
          old->place.stage = Peer::Place::Stage::gone;
          old->closeAfter("bye this seat was taken up again on another connection");
        }
        return sendJournal(room, peer, seat, "");
      }
    ++counts_.refusedSeat;
    return refuse(peer, net::kRefusedSeatTaken);
  }
  for (int seat = 1; seat <= 2; ++seat)
    if (room.game.seatDigests[seat - 1].empty()) return takeSeat(room, peer, seat, net::randomSecret());
  ++counts_.refusedSeat;
  refuse(peer, net::kRefusedSeatTaken);
}

// The digest is kept and the secret itself goes to the peer in the welcome. The journal is asked
// for without waiting for the seat to be stored; if storing fails first, `refuse` moves the peer
// out of the joining stage and the journal's completion sends no welcome.
void Rooms::takeSeat(Room& room, const std::shared_ptr<Peer>& peer, int seat, const std::string& secret) {
  const std::string digest = secretDigest(secret);
  room.game.seatDigests[seat - 1] = digest;  // at once, so the next greeting takes the other seat
  const std::int64_t id = room.game.id;
  const std::string code = room.game.code;
  ++room.jobs;
  store_.submit([id, seat, digest](GameStore& s) { s.setSeat(id, seat, digest); },
                [this, code, seat, peer](const std::string& error) {
                  Room& room = roomFor(code);
                  --room.jobs;
                  if (!error.empty()) {
                    log_.event("store-failed", {{"doing", "seat"}, {"error", error}});
                    // Frees the seat in memory again, so that a later greeting can take it.
                    room.game.seatDigests[seat - 1].clear();
                    refuse(peer, "the game server cannot store a seat now; try again later");
                    return forgetIfIdle(code);
                  }
                  log_.event("seat-taken",
                             {{"game", codeForLog(code)}, {"seat", std::to_string(seat)}, {"from", peer->address()}});
                  forgetIfIdle(code);
                });
  sendJournal(room, peer, seat, secret);
}

// The welcome, then the journal as the store has it, then how far it goes.
// Lines stored after this read reach the peer as they are passed on.
void Rooms::sendJournal(Room& room, const std::shared_ptr<Peer>& peer, int seat, const std::string& secret) {
  struct Read {
    std::optional<StoredGame> game;
    std::vector<StoredLine> lines;
  };
  auto read = std::make_shared<Read>();
  const std::string code = room.game.code;
  const std::int64_t id = room.game.id;
  ++room.jobs;
  store_.submit(
      [read, code, id](GameStore& s) {
        // The game is read again and not taken from the room, since the room may be ahead of the
        // store. If the room has a key at poll 130 still unsaved and the store ends at 120, the
        // welcome must say 120; the key follows through `passOn`.
        read->game = s.findGame(code);
        read->lines = s.journal(id);
      },
      [this, read, code, peer, seat, secret](const std::string& error) {
        Room& room = roomFor(code);
        --room.jobs;
        // The peer may have left or been refused during the read. This job may have been the last
        // thing that held the room, so the room is checked on the way out.
        if (peer->place.stage != Peer::Place::Stage::joining) return forgetIfIdle(code);
        if (!error.empty() || !read->game) {
          log_.event("store-failed", {{"doing", "journal"}, {"error", error}});
          refuse(peer, "the game server cannot read this game now; try again later");
          return forgetIfIdle(code);
        }
        const std::uint64_t end = historyEnd(*read->game);
        net::Welcome w;
        w.program = VASTARON_VERSION;
        w.seed = read->game->seed;
        w.player = seat;
        w.history = end;
        w.secret = secret;
        peer->sendLine(net::formatLine(w));
        for (const StoredLine& line : read->lines) peer->sendLine(line.text);
        if (end > 0) peer->sendLine(net::formatLine(net::Mark{end}));
        peer->place.stage = Peer::Place::Stage::playing;
        peer->place.seat = seat;
        // Marks up to here are covered by the history. With an end of 130, a mark of 125 still on
        // its way is skipped for this peer and one of 131 is sent.
        peer->place.markSent = end;
        if (seat == 0) {
          room.watchers.push_back(peer);
          log_.event("watcher-joined", {{"game", codeForLog(code)}, {"from", peer->address()}});
          return;
        }
        // The peer enters the seat only now, after its journal has been queued, so no relayed line
        // can get in front of the history.
        room.seats[seat - 1] = peer;
        room.reach[seat - 1].start(end, net::Clock::now());
        log_.event("player-joined", {{"game", codeForLog(code)},
                                     {"seat", std::to_string(seat)},
                                     {"from", peer->address()},
                                     {"history", std::to_string(end)}});
      });
}

void Rooms::refuse(const std::shared_ptr<Peer>& peer, std::string_view reason) {
  log_.event("refused", {{"from", peer->address()}, {"reason", std::string(reason)}});
  // From here on `take` ignores whatever the peer still sends while the last line goes out.
  peer->place.stage = Peer::Place::Stage::gone;
  peer->closeAfter(net::formatLine(net::Refused{std::string(reason)}));
}

void Rooms::drop(const std::shared_ptr<Peer>& peer, const std::string& why) {
  ++counts_.dropped;
  log_.event("dropped", {{"game", codeForLog(peer->place.code)},
                         {"seat", std::to_string(peer->place.seat)},
                         {"from", peer->address()},
                         {"why", why}});
  const auto stage = peer->place.stage;
  peer->closeAfter("");
  // `closed` must still see the playing stage, or it would leave the peer in its seat or among the
  // watchers. The stage is therefore set to gone after this call, not before.
  if (stage == Peer::Place::Stage::playing) closed(peer);
  peer->place.stage = Peer::Place::Stage::gone;
}

// ---- lines of play

bool Rooms::lineAllowed(Peer& peer) {
  // The same bucket rule as `RateLimit`, but kept in the connection's own place, so it ends with
  // the connection and needs no table.
  const RateRule& rule = limits_.lines;
  if (rule.perMinute <= 0) return true;
  const auto now = RateLimit::Clock::now();
  auto& p = peer.place;
  // A zero time marks the first line of the connection, which starts with a full bucket.
  if (p.bucketAt == RateLimit::Clock::time_point{}) {
    p.lineTokens = rule.burst;
  } else {
    const double minutes = std::chrono::duration<double, std::ratio<60>>(now - p.bucketAt).count();
    p.lineTokens = std::min(rule.burst, p.lineTokens + minutes * rule.perMinute);
  }
  p.bucketAt = now;
  if (p.lineTokens < 1) return false;
  p.lineTokens -= 1;
  return true;
}

// Checks a line against what the room knows, moves the room's game on in memory, and queues the
// line. Nothing is sent to others here; that waits for the store. A line that breaks a rule costs
// the peer its connection.
void Rooms::take(const std::shared_ptr<Peer>& peer, const std::string& line) {
  if (peer->place.stage != Peer::Place::Stage::playing) {
    // Lines that came before the welcome went out are not of this game yet.
    if (peer->place.stage == Peer::Place::Stage::joining) drop(peer, "it spoke before it was welcomed");
    return;
  }
  if (!lineAllowed(*peer)) return drop(peer, "too many lines");
  const auto it = rooms_.find(peer->place.code);
  if (it == rooms_.end()) return drop(peer, "its game is gone");
  Room& room = it->second;
  const int seat = peer->place.seat;
  net::Message m;
  try {
    m = net::parseLine(line);
  } catch (const net::ProtocolError& e) {
    return drop(peer, e.what());
  }
  if (seat == 0) {
    // A watcher's goodbye needs no action, since the room lets go of the watcher when the
    // connection closes.
    if (!std::holds_alternative<net::Bye>(m)) drop(peer, "a watcher sent a line of play");
    return;
  }
  StoredGame& g = room.game;
  net::PollReach& reach = room.reach[seat - 1];
  const auto now = net::Clock::now();
  if (const auto* k = std::get_if<net::KeyLine>(&m)) {
    if (k->player != seat) return drop(peer, "a key of the other seat");
    if (!reach.mayHaveReached(k->poll, now)) return drop(peer, "a poll its game cannot have reached");
    reach.took(k->poll, now);
    // The last key counts for both seats together, the mark for this seat alone. With the last key
    // at 130 and an own mark of 120, another key at 130 passes and one at 129 does not; once the
    // own mark is 130, a key at 130 is refused too, because the mark has closed that poll.
    if (k->poll < g.lastKeyPoll || k->poll <= g.marks[seat - 1]) return drop(peer, "its journal went backwards");
    if (g.lineCount >= limits_.gameLines) return drop(peer, "the game has reached its size bound");
    // Moved on before the line is stored, so that the next line, perhaps in the same batch, is
    // checked against this one. If storing fails, the room's game is read from the store again.
    g.lastKeyPoll = k->poll;
    ++g.lineCount;
    return queue(room, Outgoing{Outgoing::Kind::key, seat, k->poll, line});
  }
  if (const auto* mark = std::get_if<net::Mark>(&m)) {
    // A mark that does not move on tells nothing new (a stale one after a
    // rejoin); it is let go, not passed on.
    if (mark->poll <= g.marks[seat - 1]) return;
    if (!reach.mayHaveReached(mark->poll, now)) return drop(peer, "a poll its game cannot have reached");
    reach.took(mark->poll, now);
    // Marks add nothing to the line count. The new value reaches the store with the game's copy
    // that `flush` takes.
    g.marks[seat - 1] = mark->poll;
    return queue(room, Outgoing{Outgoing::Kind::mark, seat, mark->poll, line});
  }
  if (std::holds_alternative<net::Hash>(m) || std::holds_alternative<net::Desync>(m)) {
    if (g.lineCount >= limits_.gameLines) return drop(peer, "the game has reached its size bound");
    // Hashes and disagreements are stored like keys, so they count towards the size bound as well.
    ++g.lineCount;
    return queue(room, Outgoing{Outgoing::Kind::kept, seat, 0, line});
  }
  // A goodbye is not stored, but it goes through the same queue, so it cannot overtake keys the
  // seat sent before it.
  if (std::holds_alternative<net::Bye>(m)) return queue(room, Outgoing{Outgoing::Kind::bye, seat, 0, line});
  drop(peer, "a line out of place");
}

void Rooms::queue(Room& room, Outgoing line) {
  room.unsaved.push_back(std::move(line));
  // One flush is enough for everything that gathers until it runs; later lines just join
  // `unsaved`.
  if (room.flushQueued) return;
  room.flushQueued = true;
  // Every line that comes in this turn of the network loop goes in one job.
  post_([this, code = room.game.code] { flush(code); });
}

void Rooms::flush(const std::string& code) {
  // Looked up without creating: the room may be gone by the time the posted call runs, and
  // `roomFor` would make an empty one.
  const auto it = rooms_.find(code);
  if (it == rooms_.end()) return;
  Room& room = it->second;
  room.flushQueued = false;
  if (room.unsaved.empty()) return;
  auto lines = std::make_shared<std::vector<Outgoing>>(std::move(room.unsaved));
  room.unsaved.clear();
  auto kept = std::make_shared<std::vector<StoredLine>>();
  // Marks and goodbyes are left out of what is stored but stay in `lines`, so the whole batch is
  // passed on in its order. A key, a mark and a hash give two stored lines and three relayed ones.
  for (const Outgoing& o : *lines)
    if (o.kind == Outgoing::Kind::key || o.kind == Outgoing::Kind::kept) kept->push_back({o.seat, o.poll, o.text});
  // A copy, because the network thread may change the room's game while the job is pending. Its
  // marks, last key and line count fit exactly the lines taken up to this batch.
  const StoredGame after = room.game;
  ++room.jobs;
  store_.submit([kept, after](GameStore& s) { s.appendLines(after, *kept); },
                [this, code, lines, stored = kept->size()](const std::string& error) {
                  Room& room = roomFor(code);
                  --room.jobs;
                  if (!error.empty()) return storeFailed(code, error);
                  counts_.linesStored += stored;
                  passOn(room, *lines);
                  forgetIfIdle(code);
                });
}

// Runs once the batch is stored. The sender gets nothing back; the other seat and the watchers get
// the lines in order. A seat that is empty now misses nothing for good, as its player reads the
// stored journal on returning.
void Rooms::passOn(Room& room, const std::vector<Outgoing>& lines) {
  for (const Outgoing& o : lines) {
    auto send = [&](const std::shared_ptr<Peer>& to) {
      if (!to || to->place.stage != Peer::Place::Stage::playing) return;
      if (o.kind == Outgoing::Kind::mark) {
        // A peer keeps one mark for both seats. A watcher that was sent seat 1's mark 140 is not
        // sent seat 2's mark 138.
        if (o.poll <= to->place.markSent) return;
        to->place.markSent = o.poll;
      }
      to->sendLine(o.text);
    };
    // Seats count from 1 and the array from 0: a line of seat 1 goes to index 1, one of seat 2 to
    // index 0.
    send(room.seats[2 - o.seat]);
    for (const auto& w : room.watchers) send(w);
    if (o.kind == Outgoing::Kind::key) ++counts_.keysRelayed;
  }
}

// The batch is not on the disk, and nothing of it was passed on. Its game's
// connections are closed with the reason; the players' programs connect
// again, and send again what the store does not hold.
void Rooms::storeFailed(const std::string& code, const std::string& error) {
  log_.event("store-failed", {{"game", codeForLog(code)}, {"doing", "lines"}, {"error", error}});
  const auto it = rooms_.find(code);
  if (it == rooms_.end()) return;
  Room& room = it->second;
  // Everyone is gathered before the room is emptied, since the closing below works from this list
  // and not from the room.
  std::vector<std::shared_ptr<Peer>> everyone(room.watchers);
  for (const auto& s : room.seats)
    if (s) everyone.push_back(s);
  room.seats = {};
  room.watchers.clear();
  // These lines were checked against a game that includes the batch that failed, so they cannot be
  // stored without it.
  room.unsaved.clear();
  room.loaded = false;  // read again from the store when someone comes back
  for (const auto& p : everyone) {
    p->place.stage = Peer::Place::Stage::gone;
    p->closeAfter(net::formatLine(net::Bye{"the game server cannot store keys now (" + error + "); try again later"}));
  }
  forgetIfIdle(code);
}

// Also called by `drop`, so it may run twice for one peer. The second time the stage is gone and
// no seat is touched. The stage is read before it is overwritten, since it decides whether the
// peer held a place.
void Rooms::closed(const std::shared_ptr<Peer>& peer) {
  const std::string code = peer->place.code;
  const int seat = peer->place.seat;
  const bool playing = peer->place.stage == Peer::Place::Stage::playing;
  peer->place.stage = Peer::Place::Stage::gone;
  const auto it = rooms_.find(code);
  if (it == rooms_.end()) return;
  Room& room = it->second;
  if (playing && seat == 0) {
    std::erase(room.watchers, peer);
  } else if (playing && room.seats[seat - 1] == peer) {
    room.seats[seat - 1].reset();
    log_.event("player-left", {{"game", codeForLog(code)}, {"seat", std::to_string(seat)}});
    // An unloaded room holds no game to change, and its id would mean nothing to the store.
    if (room.game.pace == Pace::live && room.loaded) {
      // A live game whose player has gone plays on by turns.
      room.game.pace = Pace::turns;
      const std::int64_t id = room.game.id;
      ++room.jobs;
      store_.submit([id](GameStore& s) { s.setPace(id, Pace::turns); },
                    [this, code](const std::string&) {
                      roomFor(code).jobs -= 1;
                      forgetIfIdle(code);
                    });
    }
  }
  forgetIfIdle(code);
}

// May erase the room, so a caller must not use a `Room` reference after this call. Calling it too
// often does no harm: an unknown code or a busy room is left as it is.
void Rooms::forgetIfIdle(const std::string& code) {
  const auto it = rooms_.find(code);
  if (it == rooms_.end()) return;
  const Room& r = it->second;
  // Pending jobs and a posted flush count as use, because their callbacks come back to the room by
  // its code.
  if (r.jobs > 0 || r.flushQueued || !r.unsaved.empty() || !r.waiting.empty() || r.seats[0] || r.seats[1] ||
      !r.watchers.empty())
    return;
  rooms_.erase(it);
}

// ---- what is told about the games

std::size_t Rooms::games(Pace pace) const {
  // A game that has watchers but no connected player is not counted.
  std::size_t n = 0;
  for (const auto& [code, r] : rooms_)
    if (r.loaded && r.game.pace == pace && (r.seats[0] || r.seats[1])) ++n;
  return n;
}

std::size_t Rooms::players() const {
  std::size_t n = 0;
  for (const auto& [code, r] : rooms_) n += (r.seats[0] ? 1 : 0) + (r.seats[1] ? 1 : 0);
  return n;
}

std::size_t Rooms::watchers() const {
  std::size_t n = 0;
  for (const auto& [code, r] : rooms_) n += r.watchers.size();
  return n;
}

void Rooms::facts(const std::string& code, std::function<void(bool, const Facts&)> done) {
  auto found = std::make_shared<std::optional<StoredGame>>();
  store_.submit([code, found](GameStore& s) { *found = s.findGame(code); },
                [this, code, found, done = std::move(done)](const std::string& error) {
                  Facts f;
                  if (!error.empty() || !*found) return done(false, f);
                  f.pace = (*found)->pace;
                  // Taken seats come from the store, so a seat whose digest is still on its way
                  // there shows as free.
                  for (int i = 0; i < 2; ++i) f.taken[i] = !(*found)->seatDigests[i].empty();
                  const auto it = rooms_.find(code);
                  if (it != rooms_.end()) {
                    // Memory wins over the store for the pace, as a change to turns may not be
                    // stored yet. For a game not in memory both seats stay unconnected.
                    if (it->second.loaded) f.pace = it->second.game.pace;
                    for (int i = 0; i < 2; ++i) f.connected[i] = it->second.seats[i] != nullptr;
                  }
                  done(true, f);
                });
}

}  // namespace vastaron::server
