// The two stores, SQLite and PostgreSQL, held to the same behaviour: one
// suite run on each. The PostgreSQL case runs on a throwaway cluster the test
// starts itself.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

#include "platform/server/postgres_store.h"
#include "platform/server/sqlite_store.h"
#include "server/pg_cluster.h"
#include "temp_dir.h"

namespace vastaron::server {
namespace {

using testing::PgCluster;

enum class Kind { sqlite, postgres };

class Store : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    if (GetParam() == Kind::postgres) {
      PgCluster* cluster = PgCluster::shared();
      if (!cluster) GTEST_SKIP() << "no PostgreSQL cluster: " << PgCluster::why();
      address_ = cluster->freshDatabase();
    }
  }

  // Another connection to the same store, as a second server has.
  std::unique_ptr<GameStore> open() {
    if (GetParam() == Kind::postgres) return openPostgresStore(address_);
    return openSqliteStore(folder_.path / "games.sqlite3", true);
  }

  // Makes the store look as if a newer server had taken a step this one
  // does not know.
  void takeAStepFromTheFuture() {
    if (GetParam() == Kind::postgres) {
      ASSERT_TRUE(PgCluster::runSql(address_, "INSERT INTO schema_steps VALUES (999, 0)"));
      return;
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder_.path / "games.sqlite3").c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA user_version=999", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }

  static StoredGame newGame(const std::string& code) {
    StoredGame g;
    g.code = code;
    g.seed = 0xfedcba9876543210ULL;  // beyond a signed 64-bit number
    g.pace = Pace::turns;
    g.created = 1700000000;
    return g;
  }

  // One batch as the server writes it: the game moved on, then its lines.
  static void append(GameStore& s, StoredGame& g, const std::vector<StoredLine>& lines) {
    g.lineCount += lines.size();
    for (const StoredLine& l : lines)
      if (l.poll) g.lastKeyPoll = l.poll;
    s.begin();
    try {
      s.appendLines(g, lines);
      s.commit();
    } catch (...) {
      s.rollback();
      throw;
    }
  }

  vastaron::testing::TempDir folder_{"store"};
  std::string address_;
};

TEST_P(Store, AGameReadsBackAsItWasMadeAndItsCodeIsItsOwn) {
  auto s = open();
  StoredGame g = newGame("ABCD2345");
  s->begin();
  ASSERT_TRUE(s->createGame(g));
  s->setSeat(g.id, 2, "digest-two");
  s->commit();
  EXPECT_GT(g.id, 0);

  StoredGame same = newGame("ABCD2345");
  s->begin();
  EXPECT_FALSE(s->createGame(same));
  s->commit();

  const auto found = s->findGame("ABCD2345");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->id, g.id);
  EXPECT_EQ(found->seed, 0xfedcba9876543210ULL);
  EXPECT_EQ(found->pace, Pace::turns);
  EXPECT_EQ(found->seatDigests[0], "");
  EXPECT_EQ(found->seatDigests[1], "digest-two");
  EXPECT_EQ(found->created, 1700000000);
  EXPECT_FALSE(s->findGame("ABCD2346"));
  EXPECT_FALSE(s->findGame("abcd2345")) << "codes are matched exactly";

  s->begin();
  s->setPace(g.id, Pace::live);
  s->commit();
  EXPECT_EQ(s->findGame("ABCD2345")->pace, Pace::live);
}

TEST_P(Store, LinesComeBackInOrderWithEveryCharacterTheyHeld) {
  auto s = open();
  StoredGame g = newGame("LINES234");
  s->begin();
  ASSERT_TRUE(s->createGame(g));
  s->commit();

  // Texts that an array literal, a quoted string or a separator could break.
  const std::vector<StoredLine> first = {
      {1, 1, "key 1 65"}, {2, 0, "hash 1 \"quoted\" \\back\\"}, {1, 2, "{braces},commas"}, {2, 0, ""}};
  const std::vector<StoredLine> second = {{2, 1'000'000'000'000'000ULL, "NULL"}, {1, 0, "caf\xc3\xa9 'single'"}};
  g.marks = {2, 1};
  append(*s, g, first);
  g.marks = {3, 3};
  append(*s, g, second);

  std::vector<StoredLine> all = first;
  all.insert(all.end(), second.begin(), second.end());
  const auto journal = s->journal(g.id);
  ASSERT_EQ(journal.size(), all.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(journal[i].seat, all[i].seat) << i;
    EXPECT_EQ(journal[i].poll, all[i].poll) << i;
    EXPECT_EQ(journal[i].text, all[i].text) << i;
  }
  const auto found = s->findGame("LINES234");
  EXPECT_EQ(found->lineCount, 6u);
  EXPECT_EQ(found->lastKeyPoll, 1'000'000'000'000'000ULL);
  EXPECT_EQ(found->marks, (std::array<std::uint64_t, 2>{3, 3}));

  StoredGame other = newGame("OTHER234");
  s->begin();
  s->createGame(other);
  s->commit();
  EXPECT_TRUE(s->journal(other.id).empty());
  const StoreCounts counts = s->counts();
  EXPECT_EQ(counts.games, 2u);
  EXPECT_EQ(counts.lines, 6u);
}

TEST_P(Store, ABatchThatDoesNotBeginWhereTheJournalEndsIsRefusedAndLeavesNothing) {
  auto s = open();
  StoredGame g = newGame("HOLE2345");
  s->begin();
  ASSERT_TRUE(s->createGame(g));
  s->commit();
  append(*s, g, {{1, 1, "key 1 1"}});

  // A server ahead of the store by a batch that failed.
  StoredGame ahead = g;
  ahead.lineCount += 5;
  EXPECT_THROW(append(*s, ahead, {{1, 2, "key 2 2"}}), StoreError);
  // A server behind it, as a second server with an old copy of the game.
  StoredGame behind = g;
  behind.lineCount -= 1;
  EXPECT_THROW(append(*s, behind, {{1, 2, "key 2 2"}}), StoreError);
  StoredGame gone = g;
  gone.id += 100;
  EXPECT_THROW(append(*s, gone, {{1, 2, "key 2 2"}}), StoreError);

  EXPECT_EQ(s->journal(g.id).size(), 1u);
  EXPECT_EQ(s->findGame("HOLE2345")->lineCount, 1u);
  append(*s, g, {{1, 2, "key 2 2"}});
  EXPECT_EQ(s->journal(g.id).size(), 2u) << "the store goes on after a refused batch";
}

TEST_P(Store, WhatIsRolledBackIsNotThere) {
  auto s = open();
  StoredGame g = newGame("GONE2345");
  s->begin();
  ASSERT_TRUE(s->createGame(g));
  s->rollback();
  EXPECT_FALSE(s->findGame("GONE2345"));
  s->rollback();  // with nothing begun, harmless
}

TEST_P(Store, TwoServersShareOneStoreAndAStaleCopyCannotWriteOverTheOther) {
  auto first = open();
  auto second = open();
  StoredGame g = newGame("SHARE234");
  first->begin();
  ASSERT_TRUE(first->createGame(g));
  first->commit();
  append(*first, g, {{1, 1, "key 1 1"}});

  // The second server loads the game, as when the first has died.
  auto loaded = second->findGame("SHARE234");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(second->journal(loaded->id).size(), 1u);
  append(*second, *loaded, {{2, 0, "hash 1 9"}});

  // The first server's copy is a line behind now.
  EXPECT_THROW(append(*first, g, {{1, 2, "key 2 2"}}), StoreError);
  EXPECT_EQ(first->journal(g.id).back().text, "hash 1 9");
}

TEST_P(Store, AStoreOpenedAgainKeepsItsGamesAndOneFromANewerServerIsRefused) {
  {
    auto s = open();
    StoredGame g = newGame("KEPT2345");
    s->begin();
    ASSERT_TRUE(s->createGame(g));
    s->commit();
    append(*s, g, {{1, 1, "key 1 1"}});
  }
  {
    auto again = open();  // its steps are taken already: none runs twice
    const auto found = again->findGame("KEPT2345");
    ASSERT_TRUE(found);
    EXPECT_EQ(again->journal(found->id).size(), 1u);
  }
  takeAStepFromTheFuture();
  try {
    open();
    ADD_FAILURE() << "a store made by a newer server opened";
  } catch (const StoreError& e) {
    EXPECT_NE(std::string(e.what()).find("newer server"), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Store, ::testing::Values(Kind::sqlite, Kind::postgres),
                         [](const auto& info) { return info.param == Kind::sqlite ? "Sqlite" : "Postgres"; });

TEST(PostgresStore, AnAddressThatReachesNothingFailsWithoutShowingIt) {
  vastaron::testing::TempDir empty("nopg");
  const std::string address = "postgresql:///db?host=" + empty.str() + "&user=u&password=hunter2secret";
  try {
    openPostgresStore(address);
    ADD_FAILURE() << "a store with no server opened";
  } catch (const StoreError& e) {
    EXPECT_EQ(std::string(e.what()).find("hunter2secret"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("cannot reach the game store"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(isPostgresAddress("postgresql://db.example/games"));
  EXPECT_TRUE(isPostgresAddress("postgres:///games"));
  EXPECT_FALSE(isPostgresAddress("/var/lib/games.sqlite3"));
  EXPECT_FALSE(isPostgresAddress("mysql://db/games"));
}

}  // namespace
}  // namespace vastaron::server
