// The database file shared with other processes (the window, `marrowin
// serve` and a timer's `marrowin call` at once), and read where it can only
// be read or where the disk is full.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "core/db/job_queries.h"
#include "core/db/open.h"
#include "core/tests/db_test_support.h"
#include "core/tests/scratch_disk.h"
#include "core/tests/unprivileged_user.h"

namespace marrowin {
namespace {

using testing::as_unprivileged_user;
using testing::exec;
using testing::give_to_unprivileged_user;
using testing::posting;
using testing::query_int;
using testing::ScratchDisk;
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

// What a user sees of the database: whether it opens, how many jobs the
// list shows, and what a change answers.
std::string list_then_change(const std::filesystem::path& path,
                             PoolOptions options = PoolOptions{}) {
  auto pool = open_database(path, options);
  if (!pool)
    return "open: " + describe(pool.error());
  auto jobs = list_jobs_query(*pool, JobFilter{});
  if (!jobs)
    return "list: " + jobs.error().message;
  if (jobs->empty())
    return "0 jobs";
  auto changed = update_notes(*pool, (*jobs)[0].id, "seen");
  return std::to_string(jobs->size()) +
         " jobs; change: " + (changed ? std::string{"saved"} : changed.error().message);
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

// A process killed while it held the database open leaves the write-ahead
// log, holding its last change, and the log's index beside the file.
void store_one_job_and_die(const std::filesystem::path& path) {
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    auto pool = open_database(path);
    const bool stored =
        pool && upsert_job(*pool, {posting("Stored", "https://x.test/stored")}).has_value();
    ::_exit(stored ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_GT(std::filesystem::file_size(path.string() + "-wal"), 0u);
}

// Where the file can only be read, the list still shows the jobs, the log of
// a process that died included, and a change says why it was not saved. The
// rights of the owner are tried as an unprivileged user, whom they bind.
TEST(SharedFile, AFileThatCanOnlyBeReadIsListedAndAChangeSaysSo) {
  using std::filesystem::perms;
  enum class ReadOnly { FileSystem, File, Folder };
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> store;
    ReadOnly read_only;
  };
  const Case cases[] = {
      {"on a read-only file system", store_one_job, ReadOnly::FileSystem},
      {"on a read-only file system, left open by a process that died", store_one_job_and_die,
       ReadOnly::FileSystem},
      {"made read-only by its owner", store_one_job, ReadOnly::File},
      {"in a folder its owner made read-only", store_one_job, ReadOnly::Folder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempFolder folder;
    const ScratchDisk disk;
    const bool on_disk = c.read_only == ReadOnly::FileSystem;
    if (on_disk && !disk.mounted()) {
      RecordProperty(c.name, "skipped: no small file system could be mounted");
      continue;
    }
    // A folder name with the characters that mean something in a URI.
    const auto data = (on_disk ? disk.folder() : folder.path()) / "data ?#%41";
    const auto path = data / "marrowin.db";
    c.store(path);
    if (on_disk) {
      ASSERT_TRUE(disk.make_read_only());
    }
    give_to_unprivileged_user(folder.path());
    if (c.read_only == ReadOnly::File)
      std::filesystem::permissions(path, perms::owner_read);
    if (c.read_only == ReadOnly::Folder)
      std::filesystem::permissions(data, perms::owner_read | perms::owner_exec);
    const auto run = [&] { return list_then_change(path, kNeverWaits); };
    EXPECT_EQ(on_disk ? run() : as_unprivileged_user(run),
              "1 jobs; change: the database file " + path.string() +
                  " can only be read, so the change was not saved");
    if (!on_disk)
      std::filesystem::permissions(data, perms::owner_all);
  }
}

// The rights of a file in octal, as `ls` and `chmod` show them.
std::string rights_of(const std::string& file) {
  std::error_code missing;
  const auto rights = std::filesystem::status(file, missing).permissions();
  if (missing)
    return "missing";
  char octal[8];
  std::snprintf(octal, sizeof octal, "%o", static_cast<unsigned>(rights));
  return octal;
}

// A process that reads while the file can only be read leaves the log and
// its index with the file's rights. Once its owner gives the file back the
// right to write, the next loan gives the two their owner's right to write
// too, and keeps the rights the owner shares with the group. The owner's
// rights are tried as an unprivileged user, whom they bind.
TEST(SharedFile, GivingBackTheRightToWriteKeepsTheRightsOfTheGroup) {
  using std::filesystem::perms;
  constexpr perms kGroupReads = perms::owner_read | perms::group_read;
  const TempFolder folder;
  const auto path = folder.path() / "marrowin.db";
  store_one_job(path);
  give_to_unprivileged_user(folder.path());
  const std::string rights = as_unprivileged_user([&] {
    std::filesystem::permissions(path, kGroupReads);
    DbPool pool{path.string()};
    (void)pool.acquire();  // the read that leaves the log and its index
    std::filesystem::permissions(path, kGroupReads | perms::owner_write);
    (void)pool.acquire();
    return rights_of(path.string() + "-wal") + " " + rights_of(path.string() + "-shm");
  });
  EXPECT_EQ(rights, "640 640");
}

// The disk holding the database is full: the log's index beside the file
// cannot be made, so every loan gets a stand-in connection of its own.
class FullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!disk_.mounted())
      GTEST_SKIP() << "no small file system could be mounted to fill";
    store_one_job(path());
    disk_.fill();
  }
  std::filesystem::path path() const { return disk_.path("marrowin.db"); }
  std::string disk_is_full() const {
    return "the disk holding " + disk_.folder().string() +
           " is full; free some space and try again";
  }

  ScratchDisk disk_;
};

TEST_F(FullDisk, ReadsStillWorkAndEveryWriteSaysTheDiskIsFull) {
  EXPECT_EQ(list_then_change(path()), "1 jobs; change: " + disk_is_full());
  auto fresh = open_database(disk_.path("other.db"));
  ASSERT_FALSE(fresh);
  EXPECT_EQ(describe(fresh.error()), disk_is_full());
}

TEST_F(FullDisk, AnotherProcessIsNotShutOut) {
  auto pool = open_database(path());
  ASSERT_TRUE(pool) << describe(pool.error());
  ASSERT_TRUE(list_jobs_query(*pool, JobFilter{}));
  // Between this pool's loans, another that may not wait reads and is
  // refused its change only for want of space.
  EXPECT_EQ(list_then_change(path(), kNeverWaits), "1 jobs; change: " + disk_is_full());
  EXPECT_TRUE(list_jobs_query(*pool, JobFilter{}));
}

TEST_F(FullDisk, FreeingSpaceIsEnoughWithoutARestart) {
  auto pool = open_database(path());
  ASSERT_TRUE(pool) << describe(pool.error());
  const std::int64_t id = (*list_jobs_query(*pool, JobFilter{}))[0].id;
  auto refused = update_notes(*pool, id, "first");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, disk_is_full());

  disk_.free_space();
  auto saved = update_notes(*pool, id, "second");
  ASSERT_TRUE(saved) << saved.error().message;
  EXPECT_EQ(query_int(*pool, "SELECT COUNT(*) FROM job WHERE notes = 'second'"), 1);
  // Its connection is kept for later loans, and shares the file: another
  // process that may not wait reads and writes beside it.
  EXPECT_EQ(pool->open_connections(), 1u);
  EXPECT_EQ(list_then_change(path(), kNeverWaits), "1 jobs; change: saved");
}

}  // namespace
}  // namespace marrowin
