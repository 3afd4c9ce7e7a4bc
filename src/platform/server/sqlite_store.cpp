// The SQLite store.
#include "platform/server/sqlite_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>

namespace vastaron::server {

// Keeps the games and their journals in one SQLite database. Each SqliteStore owns a connection
// and a set of statements prepared once, when it is opened, and run again for each call. Statement
// wraps binding, stepping and resetting, and turns a failed step into a StoreError. The methods
// open no transaction themselves: a caller that needs several writes to stand or fall together
// puts them between begin() and commit(), and calls rollback() on failure.
const char* paceName(Pace pace) { return pace == Pace::live ? "live" : "turns"; }

namespace {

// Run at each opening, so it must leave existing tables alone; changing a column here does not
// change a database already made. The UNIQUE code is what createGame relies on to notice a
// duplicate. WITHOUT ROWID stores the lines in the order of (game, n), the order in which
// journal() reads them.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS games (
  id INTEGER PRIMARY KEY,
  code TEXT NOT NULL UNIQUE,
  seed INTEGER NOT NULL,
  pace TEXT NOT NULL,
  seat1 TEXT NOT NULL DEFAULT '',
  seat2 TEXT NOT NULL DEFAULT '',
  mark1 INTEGER NOT NULL DEFAULT 0,
  mark2 INTEGER NOT NULL DEFAULT 0,
  last_key INTEGER NOT NULL DEFAULT 0,
  line_count INTEGER NOT NULL DEFAULT 0,
  created INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS lines (
  game INTEGER NOT NULL REFERENCES games(id),
  n INTEGER NOT NULL,
  seat INTEGER NOT NULL,
  poll INTEGER NOT NULL,
  text TEXT NOT NULL,
  PRIMARY KEY (game, n)
) WITHOUT ROWID;
)";

// One prepared statement, finalized with its object, so it must be destroyed before its connection
// is closed. After step() has given a row, the caller must read the columns before reset() and
// must then reset, or the statement stays active and holds its read open.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s_, nullptr) != SQLITE_OK)
      throw StoreError(std::string("the game store: ") + sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(s_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters count from 1, while the columns read by integer() and text() count from 0.
  Statement& bind(int i, std::int64_t v) {
    sqlite3_bind_int64(s_, i, v);
    return *this;
  }
  Statement& bind(int i, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once. Callers pass temporaries, such as
    // std::string(paceName(pace)), which are gone before a later step().
    sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  // True while there is a row.
  bool step() {
    const int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The message is copied before the reset, since a later call on the connection may overwrite
    // it. The reset leaves the statement ready for use after the exception.
    const std::string what = sqlite3_errmsg(db_);
    sqlite3_reset(s_);
    throw StoreError("the game store: " + what);
  }
  // For statements whose rows nobody reads: one step does the work, and the reset makes it ready
  // for the next call.
  void run() {
    step();
    reset();
  }
  void reset() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  std::int64_t integer(int column) const { return sqlite3_column_int64(s_, column); }
  std::string text(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, column));
    // A NULL column gives "". The length is asked for after the text, because fetching the text
    // may convert the value and change its size.
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s_, column))) : std::string();
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* s_ = nullptr;
};

std::uint64_t unsignedOf(std::int64_t v) { return v < 0 ? 0 : static_cast<std::uint64_t>(v); }
std::int64_t signedOf(std::uint64_t v) { return static_cast<std::int64_t>(v); }

class SqliteStore : public GameStore {
 public:
  SqliteStore(const std::filesystem::path& file, bool durable, std::uint64_t mostBytes) {
    // NOMUTEX leaves out SQLite's lock on the connection, so a store must not be used by two
    // threads at the same time.
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      // A failed open usually still gives a handle, which holds the message and must be closed; it
      // is null only when there was no memory for it.
      const std::string what = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw StoreError("cannot open the game store " + file.string() + ": " + what);
    }
    // A constructor that throws never gets its destructor run, so the connection is closed by hand
    // here.
    try {
      execute("PRAGMA journal_mode=WAL");
      // In WAL mode, FULL syncs the log at each commit. NORMAL leaves that to the checkpoints: a
      // power cut may then lose the latest commits, but the database stays consistent.
      execute(durable ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
      execute("PRAGMA foreign_keys=ON");
      execute("PRAGMA busy_timeout=5000");
      if (mostBytes > 0) {
        // SQLite's pages are 4 KB unless a file was made otherwise.
        const std::string pages = std::to_string(std::max<std::uint64_t>(1, mostBytes / 4096));
        execute(("PRAGMA max_page_count=" + pages).c_str());
      }
      // Must come before the statements below, as preparing one fails if its table does not exist.
      execute(kSchema);
      // IMMEDIATE takes the write lock at the start, so a conflict with another writer shows up
      // here and not midway through the batch.
      begin_ = std::make_unique<Statement>(db_, "BEGIN IMMEDIATE");
      commit_ = std::make_unique<Statement>(db_, "COMMIT");
      rollback_ = std::make_unique<Statement>(db_, "ROLLBACK");
      insertGame_ = std::make_unique<Statement>(
          db_, "INSERT OR IGNORE INTO games (code, seed, pace, created) VALUES (?1, ?2, ?3, ?4)");
      findGame_ = std::make_unique<Statement>(
          db_,
          "SELECT id, code, seed, pace, seat1, seat2, mark1, mark2, last_key, line_count, created FROM games "
          "WHERE code = ?1");
      setSeat1_ = std::make_unique<Statement>(db_, "UPDATE games SET seat1 = ?2 WHERE id = ?1");
      setSeat2_ = std::make_unique<Statement>(db_, "UPDATE games SET seat2 = ?2 WHERE id = ?1");
      setPace_ = std::make_unique<Statement>(db_, "UPDATE games SET pace = ?2 WHERE id = ?1");
      insertLine_ =
          std::make_unique<Statement>(db_, "INSERT INTO lines (game, n, seat, poll, text) VALUES (?1, ?2, ?3, ?4, ?5)");
      moveOn_ = std::make_unique<Statement>(
          db_, "UPDATE games SET mark1 = ?2, mark2 = ?3, last_key = ?4, line_count = ?5 WHERE id = ?1");
      lineCount_ = std::make_unique<Statement>(db_, "SELECT line_count FROM games WHERE id = ?1");
      journal_ = std::make_unique<Statement>(db_, "SELECT seat, poll, text FROM lines WHERE game = ?1 ORDER BY n");
      countGames_ = std::make_unique<Statement>(db_, "SELECT count(*), coalesce(sum(line_count), 0) FROM games");
    } catch (...) {
      close();
      throw;
    }
  }
  ~SqliteStore() override { close(); }

  void begin() override { begin_->run(); }
  void commit() override { commit_->run(); }
  void rollback() override {
    // After some errors, such as a full disk, SQLite may have rolled back by itself, and a second
    // ROLLBACK would then be an error. Autocommit is on exactly when no transaction is open.
    if (!sqlite3_get_autocommit(db_)) rollback_->run();
  }

  // Returns false when the code is already taken, which the caller can answer with a new code. On
  // success it fills in the game's id; a `created` of 0 is replaced by the current time in
  // seconds.
  bool createGame(StoredGame& game) override {
    if (game.created == 0)
      game.created =
          std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    insertGame_->bind(1, game.code).bind(2, signedOf(game.seed)).bind(3, std::string(paceName(game.pace)));
    insertGame_->bind(4, game.created).run();
    // OR IGNORE makes a duplicate code insert nothing without an error, so the count of changed
    // rows is what tells the two cases apart.
    if (sqlite3_changes(db_) == 0) return false;
    game.id = sqlite3_last_insert_rowid(db_);
    return true;
  }

  std::optional<StoredGame> findGame(const std::string& code) override {
    Statement& s = *findGame_;
    s.bind(1, code);
    std::optional<StoredGame> found;
    if (s.step()) {
      StoredGame g;
      g.id = s.integer(0);
      g.code = s.text(1);
      g.seed = unsignedOf(s.integer(2));
      // Any text but "turns" is read as live.
      g.pace = s.text(3) == "turns" ? Pace::turns : Pace::live;
      g.seatDigests = {s.text(4), s.text(5)};
      g.marks = {unsignedOf(s.integer(6)), unsignedOf(s.integer(7))};
      g.lastKeyPoll = unsignedOf(s.integer(8));
      g.lineCount = unsignedOf(s.integer(9));
      g.created = s.integer(10);
      found = std::move(g);
    }
    s.reset();
    return found;
  }

  // Seat 1 has its own column and any other number means seat 2. An unknown game id changes no row
  // and raises no error.
  void setSeat(std::int64_t game, int seat, const std::string& digest) override {
    (seat == 1 ? *setSeat1_ : *setSeat2_).bind(1, game).bind(2, digest).run();
  }

  void setPace(std::int64_t game, Pace pace) override {
    setPace_->bind(1, game).bind(2, std::string(paceName(pace))).run();
  }

  // Expects the game as it is after these lines, with lineCount already including them. With
  // lineCount 12 and 3 lines, n starts at 9, the disk must also say 9, and the rows get the
  // numbers 10, 11 and 12 before line_count becomes 12. It needs a transaction around it, or a
  // failure midway would leave rows that line_count does not cover.
  void appendLines(const StoredGame& game, const std::vector<StoredLine>& lines) override {
    std::uint64_t n = game.lineCount - lines.size();
    lineCount_->bind(1, game.id);
    const bool found = lineCount_->step();
    const auto stored = found ? unsignedOf(lineCount_->integer(0)) : 0;
    // Reset before the check below, so that a throw does not leave the query active.
    lineCount_->reset();
    // An earlier batch of this game that failed left the server ahead of the
    // disk: these lines would leave a hole in the journal.
    if (!found || stored != n) throw StoreError("the game's journal on the disk is behind the server's");
    for (const StoredLine& line : lines) {
      insertLine_->bind(1, game.id).bind(2, signedOf(++n)).bind(3, line.seat).bind(4, signedOf(line.poll));
      insertLine_->bind(5, line.text).run();
    }
    moveOn_->bind(1, game.id).bind(2, signedOf(game.marks[0])).bind(3, signedOf(game.marks[1]));
    moveOn_->bind(4, signedOf(game.lastKeyPoll)).bind(5, signedOf(game.lineCount)).run();
  }

  std::vector<StoredLine> journal(std::int64_t game) override {
    std::vector<StoredLine> out;
    Statement& s = *journal_;
    s.bind(1, game);
    while (s.step()) out.push_back(StoredLine{static_cast<int>(s.integer(0)), unsignedOf(s.integer(1)), s.text(2)});
    s.reset();
    return out;
  }

  // The number of games, then the sum of their lines. The sum over no games is NULL, which the
  // query turns into 0.
  StoreCounts counts() override {
    Statement& s = *countGames_;
    StoreCounts c;
    if (s.step()) c = {unsignedOf(s.integer(0)), unsignedOf(s.integer(1))};
    s.reset();
    return c;
  }

 private:
  void execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
      // SQLite allocates this message, so it is copied first and then freed; sqlite3_free accepts
      // null.
      const std::string what = error ? error : sqlite3_errmsg(db_);
      sqlite3_free(error);
      throw StoreError("the game store: " + what);
    }
  }
  // The statements go first: sqlite3_close refuses to close a connection that still has
  // unfinalized ones. A statement added to the class must be reset here too. Those not yet made
  // when the constructor failed are null, and resetting them does nothing.
  void close() {
    begin_.reset(), commit_.reset(), rollback_.reset(), insertGame_.reset(), findGame_.reset();
    setSeat1_.reset(), setSeat2_.reset(), setPace_.reset(), insertLine_.reset(), moveOn_.reset();
    journal_.reset(), countGames_.reset(), lineCount_.reset();
    sqlite3_close(db_);
    db_ = nullptr;
  }

  sqlite3* db_ = nullptr;
  std::unique_ptr<Statement> begin_, commit_, rollback_, insertGame_, findGame_, setSeat1_, setSeat2_, setPace_,
      insertLine_, moveOn_, journal_, countGames_, lineCount_;
};

}  // namespace

std::unique_ptr<GameStore> openSqliteStore(const std::filesystem::path& file, bool durable, std::uint64_t mostBytes) {
  return std::make_unique<SqliteStore>(file, durable, mostBytes);
}

}  // namespace vastaron::server
