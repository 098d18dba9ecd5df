#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/db/job_upsert.h"
#include "core/db/open.h"
#include "core/db/sqlite.h"
#include "core/tests/db_test_support.h"

namespace marrowin {
namespace {

using testing::posting;
using testing::query_int;
using testing::query_text;
using testing::TempFolder;

constexpr int kBatchSize = 100'000;

// True while another connection holds the database's write lock: a write
// transaction that may not wait is refused.
bool write_lock_is_held(const std::string& path) {
  auto probe = Connection::open(path);
  if (!probe)
    return false;
  if (!(*probe)->execute_batch("BEGIN IMMEDIATE"))
    return true;
  (void)(*probe)->execute_batch("ROLLBACK");
  return false;
}

// A process killed while it stores a batch leaves a sound database that holds
// all of the batch or none of it, never a part.
TEST(CrashDuringUpsert, LeavesASoundDatabaseWithAllOrNoneOfTheBatch) {
  TempFolder folder;
  const auto path = folder.path() / "marrowin.db";
  {
    auto created = open_database(path);
    ASSERT_TRUE(created) << describe(created.error());
  }
  std::vector<KeyedPosting> batch;
  batch.reserve(kBatchSize);
  for (int i = 0; i < kBatchSize; ++i) {
    const std::string name = std::to_string(i);
    batch.push_back(posting("Job " + name, "https://x.test/" + name));
  }

  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    auto pool = open_database(path);
    const bool stored = pool && upsert_job(*pool, std::move(batch)).has_value();
    ::_exit(stored ? 0 : 1);
  }

  // Kill the child as soon as it is inside its write transaction, or let it
  // finish should it be quicker than the probe.
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (write_lock_is_held(path.string())) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      break;
    }
  }

  auto reopened = open_database(path);
  ASSERT_TRUE(reopened) << describe(reopened.error());
  EXPECT_EQ(query_text(*reopened, "SELECT integrity_check FROM pragma_integrity_check"), "ok");
  const std::int64_t jobs = query_int(*reopened, "SELECT COUNT(*) FROM job");
  const std::int64_t events = query_int(*reopened, "SELECT COUNT(*) FROM status_event");
  EXPECT_TRUE(jobs == 0 || jobs == kBatchSize) << jobs;
  EXPECT_EQ(events, jobs);
  if (WIFSIGNALED(status)) {
    EXPECT_EQ(jobs, 0) << "killed inside its transaction, the batch must be gone";
  }
}

}  // namespace
}  // namespace marrowin
