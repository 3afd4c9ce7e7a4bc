// The PostgreSQL store: one connection, statements prepared once, numbers as
// text on the wire. Several servers may share one database: a batch takes
// its game's row lock before it checks where the journal ends, and the steps
// that make the tables run under one advisory lock so servers started
// together do not make them twice.
#include "platform/server/postgres_store.h"

#include <libpq-fe.h>

#include <chrono>
#include <cstdlib>

#include "platform/server/store_migrations.h"

namespace vastaron::server {

// With a start position of 0, rfind can only match at the very beginning, so this is a plain
// prefix test: a scheme later in the string does not count, and the match is case-sensitive.
bool isPostgresAddress(const std::string& address) {
  return address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0;
}

namespace {

// Any number that marks this game's steps among other users of the database.
constexpr long long kMigrationLock = 0x7661737461726f6eLL;

// Clamps negative numbers to 0, so "-1" reads as 0. Right for counts and marks, but not for a
// seed, which findGame() reads without the clamp.
std::uint64_t unsignedOf(const char* text) {
  const long long v = std::strtoll(text, nullptr, 10);
  return v < 0 ? 0 : static_cast<std::uint64_t>(v);
}
// Goes through a signed 64-bit number because the database's bigint has no unsigned form. The
// largest uint64 is written as "-1", and casting that back to unsigned gives the same value again.
std::string textOf(std::uint64_t v) { return std::to_string(static_cast<std::int64_t>(v)); }

// A result that clears itself.
class Result {
 public:
  explicit Result(PGresult* r) : r_(r) {}
  // PQclear accepts null. Copying is deleted because two owners would clear the same PGresult
  // twice; functions can still return a Result by value, since it is built directly in the
  // caller's variable.
  ~Result() { PQclear(r_); }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  int rows() const { return PQntuples(r_); }
  // The pointer belongs to the result and dies with it, so copy or parse the value while this
  // object lives. A NULL column reads as an empty string.
  const char* at(int row, int column) const { return PQgetvalue(r_, row, column); }
  std::string text(int row, int column) const {
    return std::string(PQgetvalue(r_, row, column), static_cast<std::size_t>(PQgetlength(r_, row, column)));
  }

 private:
  PGresult* r_;
};

struct Prepared {
  const char* name;
  const char* sql;
};

// A code already taken is no error here: the conflict yields no row from RETURNING, which is how
// createGame() tells a duplicate from a new game, and an open transaction stays usable.
constexpr Prepared kInsertGame{
    "insert_game",
    "INSERT INTO games (code, seed, pace, created) VALUES ($1, $2, $3, $4) ON CONFLICT (code) DO NOTHING "
    "RETURNING id"};
// findGame() reads these columns by position, so a change to their order must be made in both
// places.
constexpr Prepared kFindGame{"find_game",
                             "SELECT id, code, seed, pace, seat1, seat2, mark1, mark2, last_key, line_count, created "
                             "FROM games WHERE code = $1"};
constexpr Prepared kSetSeat1{"set_seat1", "UPDATE games SET seat1 = $2 WHERE id = $1"};
constexpr Prepared kSetSeat2{"set_seat2", "UPDATE games SET seat2 = $2 WHERE id = $1"};
constexpr Prepared kSetPace{"set_pace", "UPDATE games SET pace = $2 WHERE id = $1"};
// FOR UPDATE holds the game's row until the transaction ends, so a second server appending to the
// same game waits here and then sees the new count.
constexpr Prepared kLineCount{"line_count", "SELECT line_count FROM games WHERE id = $1 FOR UPDATE"};
// One statement for a whole batch: its lines as parallel arrays.
constexpr Prepared kInsertLines{"insert_lines",
                                "INSERT INTO lines (game, n, seat, poll, text) SELECT $1, $2::bigint + o, s, p, t FROM "
                                "unnest($3::smallint[], $4::bigint[], $5::text[]) WITH ORDINALITY AS l(s, p, t, o)"};
constexpr Prepared kMoveOn{"move_on",
                           "UPDATE games SET mark1 = $2, mark2 = $3, last_key = $4, line_count = $5 WHERE id = $1"};
constexpr Prepared kJournal{"journal", "SELECT seat, poll, text FROM lines WHERE game = $1 ORDER BY n"};
constexpr Prepared kCounts{"counts", "SELECT count(*), coalesce(sum(line_count), 0) FROM games"};
// prepare() walks this list, so a statement left out of it would fail when run() asks for it by
// name.
constexpr Prepared kAll[] = {kInsertGame, kFindGame,    kSetSeat1, kSetSeat2, kSetPace,
                             kLineCount,  kInsertLines, kMoveOn,   kJournal,  kCounts};

// An array literal of texts: each in double quotes, its quotes and
// backslashes escaped.
std::string textArray(const std::vector<StoredLine>& lines) {
  // A line a"b becomes {"a\"b"}. Quoting every element also keeps commas, braces, empty text and
  // the word NULL as plain text.
  std::string out = "{";
  for (const StoredLine& line : lines) {
    if (out.size() > 1) out += ',';
    out += '"';
    for (char c : line.text) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    out += '"';
  }
  return out + "}";
}

// Builds an unquoted array such as {1,2,1}, with f giving each line's element as text. f must not
// return an empty string: the array would be malformed, and the size test would miss a comma.
template <typename F>
std::string numberArray(const std::vector<StoredLine>& lines, F f) {
  std::string out = "{";
  for (const StoredLine& line : lines) {
    if (out.size() > 1) out += ',';
    out += f(line);
  }
  return out + "}";
}

class PostgresStore : public GameStore {
 public:
  // The tables must exist before statements that name them can be prepared, so migrate() comes
  // first. A constructor that throws never reaches its destructor, hence the PQfinish in the
  // catch; connect() stays outside because it closes its own failed connection.
  explicit PostgresStore(const std::string& address) {
    connect(address);
    try {
      migrate();
      prepare();
    } catch (...) {
      PQfinish(db_);
      throw;
    }
  }
  ~PostgresStore() override { PQfinish(db_); }

  void begin() override {
    // A server restarted under it, or a network cut: try once again before
    // the batch fails.
    if (PQstatus(db_) != CONNECTION_OK) {
      PQreset(db_);
      if (PQstatus(db_) != CONNECTION_OK) throw StoreError("the game store: " + lastError());
      // Prepared statements belong to the session, and a reset opens a new one, so they must be
      // made again before any run().
      prepare();
    }
    command("BEGIN");
  }
  void commit() override { command("COMMIT"); }
  // Calls PQexec directly and ignores the outcome, so it does not throw on a failed command and
  // can be used in a catch without hiding the first error. With no transaction open or the
  // connection down, it does nothing.
  void rollback() override {
    if (PQstatus(db_) == CONNECTION_OK && PQtransactionStatus(db_) != PQTRANS_IDLE) Result(PQexec(db_, "ROLLBACK"));
  }

  // Returns false when the code is taken, leaving game.id as it was. A created time of 0 means
  // "now" and is filled in on the caller's object, even when the insert then finds a duplicate.
  bool createGame(StoredGame& game) override {
    if (game.created == 0)
      game.created =
          std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const Result r =
        run(kInsertGame, {game.code, textOf(game.seed), paceName(game.pace), std::to_string(game.created)});
    if (r.rows() == 0) return false;
    game.id = std::strtoll(r.at(0, 0), nullptr, 10);
    return true;
  }

  std::optional<StoredGame> findGame(const std::string& code) override {
    const Result r = run(kFindGame, {code});
    if (r.rows() == 0) return std::nullopt;
    StoredGame g;
    g.id = std::strtoll(r.at(0, 0), nullptr, 10);
    g.code = r.text(0, 1);
    g.seed = static_cast<std::uint64_t>(std::strtoll(r.at(0, 2), nullptr, 10));
    // Any stored pace other than "turns" reads as live.
    g.pace = r.text(0, 3) == "turns" ? Pace::turns : Pace::live;
    g.seatDigests = {r.text(0, 4), r.text(0, 5)};
    g.marks = {unsignedOf(r.at(0, 6)), unsignedOf(r.at(0, 7))};
    g.lastKeyPoll = unsignedOf(r.at(0, 8));
    g.lineCount = unsignedOf(r.at(0, 9));
    g.created = std::strtoll(r.at(0, 10), nullptr, 10);
    return g;
  }

  // Every seat number other than 1 goes to seat 2.
  void setSeat(std::int64_t game, int seat, const std::string& digest) override {
    run(seat == 1 ? kSetSeat1 : kSetSeat2, {std::to_string(game), digest});
  }

  void setPace(std::int64_t game, Pace pace) override { run(kSetPace, {std::to_string(game), paceName(pace)}); }

  // Call it between begin() and commit(): the row lock from the count check must last until the
  // lines and the new count are both written. An empty batch still stores the marks and the last
  // key poll.
  void appendLines(const StoredGame& game, const std::vector<StoredLine>& lines) override {
    // game.lineCount already includes the new lines, so this is the count before them. With
    // lineCount 12 and 3 lines, n is 9; ordinality starts at 1, so the lines are stored as 10, 11
    // and 12.
    const std::uint64_t n = game.lineCount - lines.size();
    const std::string id = std::to_string(game.id);
    {
      const Result r = run(kLineCount, {id});
      // Another server, or an earlier batch that failed, left this one's
      // copy of the game away from the store's: these lines would leave a
      // hole in the journal or write over another's.
      if (r.rows() == 0 || unsignedOf(r.at(0, 0)) != n)
        throw StoreError("the game's journal in the store is not where the server's is");
    }
    if (!lines.empty()) {
      run(kInsertLines, {id, textOf(n), numberArray(lines, [](const StoredLine& l) { return std::to_string(l.seat); }),
                         numberArray(lines, [](const StoredLine& l) { return textOf(l.poll); }), textArray(lines)});
    }
    run(kMoveOn, {id, textOf(game.marks[0]), textOf(game.marks[1]), textOf(game.lastKeyPoll), textOf(game.lineCount)});
  }

  std::vector<StoredLine> journal(std::int64_t game) override {
    const Result r = run(kJournal, {std::to_string(game)});
    std::vector<StoredLine> out;
    out.reserve(static_cast<std::size_t>(r.rows()));
    for (int i = 0; i < r.rows(); ++i)
      out.push_back(StoredLine{std::atoi(r.at(i, 0)), unsignedOf(r.at(i, 1)), r.text(i, 2)});
    return out;
  }

  StoreCounts counts() override {
    // An aggregate without GROUP BY gives one row even for an empty table, so row 0 is there;
    // coalesce turns the sum of no rows into 0.
    const Result r = run(kCounts, {});
    return {unsignedOf(r.at(0, 0)), unsignedOf(r.at(0, 1))};
  }

 private:
  std::string lastError() const { return trimmed(PQerrorMessage(db_)); }

  void connect(const std::string& address) {
    db_ = PQconnectdb(address.c_str());
    if (!db_) throw StoreError("cannot reach the game store: out of memory");
    if (PQstatus(db_) != CONNECTION_OK) {
      const std::string what = lastError();
      PQfinish(db_);
      db_ = nullptr;
      throw StoreError("cannot reach the game store: " + what);
    }
    // The durability rule: a commit returns once the database has the batch
    // on its disk, whatever the database's own default.
    command("SET synchronous_commit = on");
    command("SET client_min_messages = warning");
  }

  // The lock is taken before the tables are looked at, and it is released when the transaction
  // ends. A server that waited for it then reads the version the first one committed and skips
  // those steps. A failure undoes the whole run, not just the last step.
  void migrate() {
    command("BEGIN");
    try {
      command("SELECT pg_advisory_xact_lock(" + std::to_string(kMigrationLock) + ")");
      command("CREATE TABLE IF NOT EXISTS schema_steps (version INTEGER PRIMARY KEY, taken BIGINT NOT NULL)");
      int last = 0;
      {
        const Result r = query("SELECT coalesce(max(version), 0) FROM schema_steps");
        last = std::atoi(r.at(0, 0));
      }
      const auto steps = postgresMigrations();
      // Relies on the steps being in ascending order, so the last is the newest this server knows.
      // With steps up to 3 and a database at 4 it refuses to start; at 2, only step 3 runs.
      if (!steps.empty() && last > steps.back().version)
        throw StoreError("the game store was made by a newer server (its tables are at step " + std::to_string(last) +
                         ")");
      for (const Migration& step : steps) {
        if (step.version <= last) continue;
        command(step.sql);
        command("INSERT INTO schema_steps VALUES (" + std::to_string(step.version) +
                ", extract(epoch from now())::bigint)");
      }
      command("COMMIT");
    } catch (...) {
      rollback();
      throw;
    }
  }

  void prepare() {
    // Passing no parameter types leaves the database to infer them from the SQL, which is why the
    // batch insert spells out its casts.
    for (const Prepared& p : kAll) checked(PQprepare(db_, p.name, p.sql, 0, nullptr));
  }

  void command(const std::string& sql) { query(sql); }
  Result query(const std::string& sql) { return checked(PQexec(db_, sql.c_str())); }

  // Takes ownership of r: it is either wrapped in the returned Result or cleared before the throw.
  // Null, which libpq returns when it has no result to give, counts as a failure, and the message
  // then comes from the connection.
  Result checked(PGresult* r) {
    const auto status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      // Copied before PQclear, because the message text is part of the result.
      const std::string what = r ? PQresultErrorMessage(r) : lastError();
      PQclear(r);
      throw StoreError("the game store: " + trimmed(what));
    }
    return Result(r);
  }

  // The values point into params, which must stay unchanged until the call returns. Null lengths
  // and formats mean that every parameter is zero-terminated text, and the final 0 asks for text
  // results, which the parsing above depends on.
  Result run(const Prepared& p, const std::vector<std::string>& params) {
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const std::string& s : params) values.push_back(s.c_str());
    return checked(PQexecPrepared(db_, p.name, static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0));
  }

  // libpq ends its messages with a newline, which would break up the error text built around them.
  static std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
  }

  PGconn* db_ = nullptr;
};

}  // namespace

// Connects, migrates and prepares before it returns, so a failure in any of these reaches the
// caller as an exception and no half-ready store is handed out.
std::unique_ptr<GameStore> openPostgresStore(const std::string& address) {
  return std::make_unique<PostgresStore>(address);
}

}  // namespace vastaron::server
