#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/db/open.h"
#include "core/tests/db_test_support.h"

namespace marrowin {
namespace {

using testing::exec;
using testing::query_int;
using testing::query_text;
using testing::TempFolder;

std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in{path, std::ios::binary};
  return {std::istreambuf_iterator<char>{in}, {}};
}

TEST(OpenDatabase, CreatesMissingFoldersAndAppliesEveryMigration) {
  TempFolder folder;
  const auto path = folder.path() / "a" / "b" / "marrowin.db";
  auto pool = open_database(path);
  ASSERT_TRUE(pool) << describe(pool.error());
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
  EXPECT_EQ(query_int(*pool, "SELECT MAX(version) FROM schema_migrations"), 4);
  EXPECT_EQ(query_text(*pool, "SELECT journal_mode FROM pragma_journal_mode"), "wal");
  EXPECT_EQ(query_int(*pool, "SELECT foreign_keys FROM pragma_foreign_keys"), 1);
}

TEST(OpenDatabase, AFolderThatCannotBeCreatedIsNamedAndNothingIsWritten) {
  TempFolder folder;
  // A plain file where a folder must go cannot be turned into one.
  const auto blocker = folder.path() / "blocker";
  std::ofstream{blocker} << "x";
  const auto path = blocker / "inner" / "marrowin.db";
  auto opened = open_database(path);
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error().message, "creating " + (blocker / "inner").string());
  EXPECT_TRUE(opened.error().cause.has_value());
  EXPECT_EQ(file_bytes(blocker), "x");
}

TEST(OpenDatabase, AFileOfOtherContentIsRefusedUnchanged) {
  TempFolder folder;
  const auto path = folder.path() / "marrowin.db";
  const std::string content(4096, 'z');
  std::ofstream{path, std::ios::binary} << content;
  auto opened = open_database(path);
  ASSERT_FALSE(opened);
  EXPECT_FALSE(opened.error().cause.has_value());
  EXPECT_NE(opened.error().message.find("file is not a database"), std::string::npos)
      << opened.error().message;
  EXPECT_EQ(file_bytes(path), content);
}

TEST(OpenDatabase, ARefusedDatabaseReportsRunningMigrationsOverTheCause) {
  TempFolder folder;
  const auto path = folder.path() / "marrowin.db";
  {
    auto pool = open_database(path);
    ASSERT_TRUE(pool);
    exec(*pool, "UPDATE schema_migrations SET checksum = x'01' WHERE version = 4");
  }
  auto opened = open_database(path);
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error().message, "running migrations");
  EXPECT_EQ(opened.error().cause, "migration 4 was previously applied but has been modified");
  EXPECT_EQ(describe(opened.error()),
            "running migrations: migration 4 was previously applied but has been modified");
}

TEST(OpenDatabase, APathWithANulCharacterIsRefusedRatherThanCut) {
  TempFolder folder;
  const std::string path = (folder.path() / "marrowin.db").string() + std::string{"\0x", 2};
  auto opened = open_database(path);
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error().message, "invalid database path: it contains a NUL character");
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "marrowin.db"));
}

TEST(OpenDatabase, AFileThatCannotBeCreatedFailsOnTheFirstConnection) {
  // No process, the superuser included, may create a file in /proc.
  const std::filesystem::path path = "/proc/marrowin-test.db";
  auto opened = open_database(path);
  ASSERT_FALSE(opened);
  EXPECT_FALSE(opened.error().cause.has_value());
  EXPECT_EQ(opened.error().message,
            "error returned from database: (code: 14) unable to open database file");
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(OpenDatabase, AnUnwritableFolderFailsOnTheFirstConnection) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "permissions do not bind the superuser";
  TempFolder folder;
  const auto locked = folder.path() / "locked";
  std::filesystem::create_directory(locked);
  std::filesystem::permissions(
      locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  auto opened = open_database(locked / "marrowin.db");
  std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
  ASSERT_FALSE(opened);
  EXPECT_TRUE(opened.error().message.starts_with("error returned from database: (code: "))
      << opened.error().message;
  EXPECT_FALSE(std::filesystem::exists(locked / "marrowin.db"));
}

// Whatever the umask, only the owner may read the database and its side
// files, and an existing folder or file with wider rights is tightened.
TEST(OpenDatabase, KeepsTheFolderAndItsFilesPrivate) {
  using std::filesystem::perms;
  constexpr perms kPrivateFile = perms::owner_read | perms::owner_write;
  TempFolder folder;
  const auto existing = folder.path() / "existing";
  std::filesystem::create_directory(existing);
  std::filesystem::permissions(existing, perms::all);
  std::ofstream{existing / "marrowin.db"};
  std::filesystem::permissions(existing / "marrowin.db", perms::owner_read | perms::owner_write |
                                                             perms::group_read |
                                                             perms::others_read);
  const mode_t umask_before = ::umask(022);
  for (const auto& data : {folder.path() / "new" / "data", existing}) {
    SCOPED_TRACE(data);
    auto pool = open_database(data / "marrowin.db");
    ASSERT_TRUE(pool) << describe(pool.error());
    exec(*pool, "INSERT INTO setting (key, value) VALUES ('k', 'v')");
    EXPECT_EQ(std::filesystem::status(data).permissions(), perms::owner_all);
    for (const char* name : {"marrowin.db", "marrowin.db-wal", "marrowin.db-shm"}) {
      ASSERT_TRUE(std::filesystem::exists(data / name)) << name;
      EXPECT_EQ(std::filesystem::status(data / name).permissions(), kPrivateFile) << name;
    }
  }
  ::umask(umask_before);
}

// A small file system of its own, filled to the last byte on demand. Making
// one needs the right to mount (root in a sandbox that allows it); without
// it the tests that need one are skipped.
class FullDisk {
 public:
  FullDisk() { mounted_ = ::mount("tmpfs", folder_.path().c_str(), "tmpfs", 0, "size=2m") == 0; }
  ~FullDisk() {
    if (mounted_)
      ::umount2(folder_.path().c_str(), MNT_DETACH);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  bool mounted() const { return mounted_; }
  std::filesystem::path path(const char* name) const { return folder_.path() / name; }

  // Writes until the file system refuses another byte.
  void fill() const {
    std::ofstream filler(folder_.path() / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), block.size()))
      filler.flush();
    std::ofstream(folder_.path() / "last", std::ios::binary) << std::string(512, 'f');
  }

 private:
  TempFolder folder_;
  bool mounted_ = false;
};

TEST(OpenDatabase, OnAFullDiskReadsStillWorkAndAFailureSaysTheDiskIsFull) {
  const FullDisk disk;
  if (!disk.mounted())
    GTEST_SKIP() << "no small file system could be mounted to fill";
  const auto path = disk.path("marrowin.db");
  {
    auto pool = open_database(path);
    ASSERT_TRUE(pool) << describe(pool.error());
    exec(*pool,
         "INSERT INTO job (dedup_key, url, canonical_url, source, company, title, first_seen_at, "
         "last_seen_at, status_at) VALUES ('k', 'u', 'u', 'manual', 'c', 't', 'x', 'x', 'x')");
  }
  disk.fill();

  auto full = open_database(path);
  ASSERT_TRUE(full) << describe(full.error());
  EXPECT_EQ(query_text(*full, "SELECT title FROM job"), "t");

  auto fresh = open_database(disk.path("other.db"));
  ASSERT_FALSE(fresh);
  EXPECT_EQ(fresh.error().message, "the disk holding " + disk.path("").parent_path().string() +
                                       " is full; free some space and try again");
}

}  // namespace
}  // namespace marrowin
