#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "core/db/open.h"
#include "core/tests/db_test_support.h"
#include "core/tests/scratch_disk.h"
#include "core/tests/unprivileged_user.h"

namespace marrowin {
namespace {

using testing::as_unprivileged_user;
using testing::exec;
using testing::file_bytes;
using testing::query_int;
using testing::query_text;
using testing::ScratchDisk;
using testing::TempFolder;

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
  // No process, the superuser included, may create a file in /proc/sys, nor
  // change that folder's rights, which opening tightens as the data folder's.
  const std::filesystem::path path = "/proc/sys/marrowin-test.db";
  auto opened = open_database(path);
  ASSERT_FALSE(opened);
  EXPECT_FALSE(opened.error().cause.has_value());
  EXPECT_TRUE(
      opened.error().message.starts_with("unable to open database file " + path.string() + ": "))
      << opened.error().message;
  EXPECT_FALSE(std::filesystem::exists(path));
}

// The sentence names the file and why the system refused it. Each case runs
// as an unprivileged user, so that the rights of a folder bind whoever runs
// the suite.
TEST(OpenDatabase, AFileThatCannotBeOpenedIsNamedWithTheCause) {
  using std::filesystem::path;
  using std::filesystem::perms;
  const ScratchDisk read_only_disk;
  const bool has_read_only_disk = read_only_disk.mounted() && read_only_disk.make_read_only();
  struct Case {
    const char* name;
    // The database's path in a state that refuses it, made in the given
    // folder; none where this machine cannot make that state.
    std::function<std::optional<path>(const path& folder)> refusing;
    const char* cause;
  };
  const Case cases[] = {
      {"a folder in place of the file",
       [](const path& folder) {
         std::filesystem::create_directory(folder / "marrowin.db");
         return folder / "marrowin.db";
       },
       "it is a folder, not a file"},
      {"a folder without the right to write",
       [](const path& folder) {
         std::filesystem::permissions(folder, perms::owner_read | perms::owner_exec |
                                                  perms::group_read | perms::group_exec |
                                                  perms::others_read | perms::others_exec);
         return folder / "marrowin.db";
       },
       "permission denied"},
      {"a read-only file system",
       [&](const path&) -> std::optional<path> {
         if (!has_read_only_disk)
           return std::nullopt;
         return read_only_disk.path("marrowin.db");
       },
       "read-only file system"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    std::filesystem::permissions(folder.path(), perms::others_read | perms::others_exec,
                                 std::filesystem::perm_options::add);
    const std::optional<path> database = c.refusing(folder.path());
    if (!database) {
      RecordProperty(c.name, "skipped: no small file system could be mounted read-only");
      continue;
    }
    const std::string failure = as_unprivileged_user([&] {
      auto opened = open_database(*database);
      return opened ? std::string{"opened"} : describe(opened.error());
    });
    std::filesystem::permissions(folder.path(), perms::owner_all);
    EXPECT_EQ(failure, "unable to open database file " + database->string() + ": " + c.cause);
    EXPECT_FALSE(std::filesystem::is_regular_file(*database));
  }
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

}  // namespace
}  // namespace marrowin
