// The database file shared with other processes (the window, `marrowin
// serve` and a timer's `marrowin call` at once).
#include <gtest/gtest.h>

#include <filesystem>

#include "core/db/job_queries.h"
#include "core/db/open.h"
#include "core/tests/db_test_support.h"

namespace marrowin {
namespace {

using testing::posting;
using testing::store;
using testing::TempFolder;

// A pool that may not wait at all for a lock: any step that needs one that
// another connection holds fails at once with "database is locked".
constexpr PoolOptions kNeverWaits{.busy_timeout = std::chrono::milliseconds{0}};

void store_one_job(const std::filesystem::path& path) {
  auto pool = open_database(path);
  ASSERT_TRUE(pool) << describe(pool.error());
  ASSERT_EQ(store(*pool, {posting("Stored", "https://x.test/stored")}).inserted, 1u);
}

TEST(SharedFile, AnUpToDateDatabaseOpensAndListsWhileAnotherProcessWrites) {
  TempFolder folder;
  const auto path = folder.path() / "marrowin.db";
  store_one_job(path);
  auto writer = Connection::open(path.string());
  ASSERT_TRUE(writer);
  ASSERT_TRUE((*writer)->execute_batch(
      "BEGIN IMMEDIATE; UPDATE job SET title = 'Being written'; DELETE FROM setting"));

  auto pool = open_database(path, kNeverWaits);
  ASSERT_TRUE(pool) << describe(pool.error());
  auto jobs = list_jobs_query(*pool, JobFilter{});
  ASSERT_TRUE(jobs) << jobs.error().message;
  ASSERT_EQ(jobs->size(), 1u);
  EXPECT_EQ((*jobs)[0].title, "Stored");
}

}  // namespace
}  // namespace marrowin
