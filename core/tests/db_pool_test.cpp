/*
 * Runs the connection pool against real SQLite files to check how many connections it lends, how a
 * waiting request is served, when connections are closed and what one borrower leaves for the
 * next. The first tests build their own pool in a temporary folder so that they can choose its
 * options; the SharedPool tests use the fixture's pool, whose job tables are in place. A loan ends
 * when its PooledConnection is destroyed, so inner blocks and resets mark when a connection goes
 * back. The last two tests race writing threads on one file and compare the row count with the
 * number of postings written.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/db/job_queries.h"
#include "core/db/pool.h"
#include "core/db/status_change.h"
#include "core/db/transaction.h"
#include "core/tests/db_test_support.h"

namespace marrowin {
namespace {

using testing::DbTest;
using testing::posting;
using testing::query_int;
using testing::TempFolder;

TEST(DbPool, LendsAtMostTheLimitAndTimesOutWithItsText) {
  TempFolder folder;
  DbPool pool{(folder.path() / "p.db").string(),
              PoolOptions{.max_connections = 4, .acquire_timeout = std::chrono::milliseconds{50}}};
  std::vector<PooledConnection> lent;
  for (int i = 0; i < 4; ++i) {
    auto conn = pool.acquire();
    ASSERT_TRUE(conn) << conn.error().message;
    // Moving the loan into the vector keeps it out past this turn of the loop. Otherwise it would
    // end here and one connection could serve all four requests.
    lent.push_back(std::move(*conn));
  }
  EXPECT_EQ(pool.open_connections(), 4u);
  auto fifth = pool.acquire();
  ASSERT_FALSE(fifth);
  EXPECT_EQ(fifth.error().message, "pool timed out while waiting for an open connection");

  // Ending one loan makes room for the next request, and the count stays at 4 because it covers
  // the connections that are open, not the requests served.
  lent.pop_back();
  auto again = pool.acquire();
  ASSERT_TRUE(again) << again.error().message;
  EXPECT_EQ(pool.open_connections(), 4u);
}

TEST(DbPool, AWaitingRequestIsServedWhenAConnectionComesBack) {
  TempFolder folder;
  DbPool pool{(folder.path() / "p.db").string(), PoolOptions{.max_connections = 1}};
  // The optional outlives the block below and lets the test end the loan at a chosen moment with
  // reset().
  std::optional<PooledConnection> held;
  {
    auto conn = pool.acquire();
    ASSERT_TRUE(conn);
    held.emplace(std::move(*conn));
  }
  std::atomic<bool> served = false;
  // The thread may ask before or after the reset; either order has to end in a loan. That loan is
  // a temporary, given back before the thread ends.
  std::thread waiter{[&] { served = pool.acquire().has_value(); }};
  held.reset();
  waiter.join();
  EXPECT_TRUE(served);
  EXPECT_EQ(pool.open_connections(), 1u);
}

TEST(DbPool, ConnectionsPastTheirLifetimeOrIdleTimeAreClosed) {
  TempFolder folder;
  const auto path = (folder.path() / "p.db").string();
  // A lifetime of zero has passed by the time the loan ends, so the connection is closed on its
  // return and the count falls to 0 without another request.
  DbPool short_lived{path, PoolOptions{.max_lifetime = std::chrono::milliseconds{0}}};
  {
    auto conn = short_lived.acquire();
    ASSERT_TRUE(conn);
  }
  EXPECT_EQ(short_lived.open_connections(), 0u);

  DbPool quickly_idle{path, PoolOptions{.idle_timeout = std::chrono::milliseconds{0}}};
  {
    auto conn = quickly_idle.acquire();
    ASSERT_TRUE(conn);
  }
  EXPECT_EQ(quickly_idle.open_connections(), 1u);  // idle until the next request
  auto conn = quickly_idle.acquire();
  ASSERT_TRUE(conn);
  EXPECT_EQ(quickly_idle.open_connections(), 1u);  // the stale one replaced by a new one
}

using SharedPool = DbTest;

TEST_F(SharedPool, ATransactionLeftOpenDoesNotReachTheNextBorrower) {
  {
    auto conn = pool().acquire();
    ASSERT_TRUE(conn);
    ASSERT_TRUE((*conn)->execute_batch("BEGIN IMMEDIATE; INSERT INTO setting VALUES ('k', 'v')"));
  }
  auto conn = pool().acquire();
  ASSERT_TRUE(conn);
  // Autocommit alone would also be true after a commit; the count of 0 below shows that the insert
  // was rolled back.
  EXPECT_TRUE((*conn)->in_autocommit());
  EXPECT_EQ(query_int(pool(), "SELECT COUNT(*) FROM setting"), 0);
}

TEST_F(SharedPool, TheStatementCacheHoldsAHundredAndAllowsTheSameTextTwiceAtOnce) {
  auto conn = pool().acquire();
  ASSERT_TRUE(conn);
  // Each statement is released at the end of its turn, so 150 different texts pass through the
  // cache and it has to drop some to stay at its capacity.
  for (int i = 0; i < 150; ++i) {
    auto stmt = (*conn)->prepare("SELECT " + std::to_string(i));
    ASSERT_TRUE(stmt);
    ASSERT_TRUE(*stmt->step());
  }
  EXPECT_EQ((*conn)->cached_statements(), Connection::kStatementCacheCapacity);

  // Both statements are alive at once, so the second cannot be the first one handed out again. The
  // table is empty, so each step succeeds and reports no row.
  auto outer = (*conn)->prepare("SELECT id FROM job");
  auto inner = (*conn)->prepare("SELECT id FROM job");
  ASSERT_TRUE(outer && inner);
  EXPECT_FALSE(*outer->step());
  EXPECT_FALSE(*inner->step());
}

// More users than connections, all writing: every one waits its turn within
// the busy time-out and none is refused with "database is locked".
TEST_F(SharedPool, ConcurrentWritersBeyondThePoolSizeAllSucceed) {
  constexpr int kThreads = 12;
  constexpr int kRounds = 20;
  ASSERT_EQ(testing::store(pool(), {posting("Shared", "https://x.test/shared")}).inserted, 1u);
  const std::int64_t shared_id = query_int(pool(), "SELECT id FROM job");
  std::atomic<int> failures = 0;
  // One slot per thread, sized before the threads start, so each thread writes only its own string
  // and no lock is needed.
  std::vector<std::string> errors(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value because the loop changes it while the threads run;
    // everything else outlives the joins.
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        const std::string name = std::to_string(t) + "-" + std::to_string(round);
        auto note_failure = [&](const auto& result) {
          if (result)
            return;
          ++failures;
          errors[t] = result.error().message;
        };
        note_failure(upsert_job(pool(), {posting("Job " + name, "https://x.test/" + name)}));
        note_failure(update_notes(pool(), shared_id, name));
        // Even rounds ask for Applied and odd ones for Saved, so the threads keep moving the one
        // shared job back and forth while they add jobs of their own.
        note_failure(
            change_status(pool(), shared_id, round % 2 ? Status::Saved : Status::Applied, name));
        note_failure(list_jobs_query(pool(), JobFilter{}));
      }
    });
  }
  for (auto& thread : threads)
    thread.join();
  for (const auto& error : errors)
    EXPECT_EQ(error, "");
  EXPECT_EQ(failures, 0);
  // Names such as "3-7" are unique to a thread and round, which gives 12 * 20 = 240 new jobs
  // beside the shared one, 241 in all.
  EXPECT_EQ(query_int(pool(), "SELECT COUNT(*) FROM job"), 1 + kThreads * kRounds);
}

// Two pools on one file behave like two processes: their write transactions
// race for the one write lock and both complete.
TEST_F(SharedPool, WriteTransactionsOfTwoPoolsRacingOnOneFileBothComplete) {
  auto second = open_database(db_path());
  ASSERT_TRUE(second) << describe(second.error());
  constexpr int kBatches = 30;
  auto writer = [](const DbPool& pool, std::string tag, std::string* error) {
    for (int batch = 0; batch < kBatches; ++batch) {
      std::vector<KeyedPosting> postings;
      for (int i = 0; i < 20; ++i) {
        const std::string name = tag + std::to_string(batch) + "-" + std::to_string(i);
        postings.push_back(posting(name, "https://x.test/" + name));
      }
      auto stored = upsert_job(pool, std::move(postings));
      if (!stored)
        *error = stored.error().message;
    }
  };
  std::string first_error, second_error;
  // std::thread copies its arguments, so the pools go in through std::cref to reach the writer by
  // reference.
  std::thread a{writer, std::cref(pool()), "a", &first_error};
  std::thread b{writer, std::cref(*second), "b", &second_error};
  a.join();
  b.join();
  EXPECT_EQ(first_error, "");
  EXPECT_EQ(second_error, "");
  // The tags "a" and "b" keep the names of the two writers apart, so 2 * 30 * 20 = 1200 rows must
  // remain.
  EXPECT_EQ(query_int(pool(), "SELECT COUNT(*) FROM job"), 2 * kBatches * 20);
}

}  // namespace
}  // namespace marrowin
