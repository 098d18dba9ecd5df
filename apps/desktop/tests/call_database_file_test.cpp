// `marrowin call` on a database file in the states a user can reach: made
// read-only and given back the right to write, and kept in a rollback
// journal. Where file rights are tried, the program
// runs as an unprivileged user, whom they bind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "apps/desktop/tests/call_runner.h"
#include "core/db/sqlite.h"

namespace marrowin {
namespace {

using std::filesystem::perms;

constexpr const char* kSaveSam = R"({"profile":{"name":"Sam"}})";
constexpr const char* kSaveKim = R"({"profile":{"name":"Kim"}})";
constexpr perms kReadOnly = perms::owner_read;
constexpr perms kReadWrite = perms::owner_read | perms::owner_write;

std::filesystem::path database_of(const CallRunner& runner) {
  return runner.data_dir() / "marrowin.db";
}

// Runs statements on the file as its owner's tools would, beside the program.
void run_on(const std::filesystem::path& file, const std::string& sql) {
  auto connection = Connection::open(file.string());
  ASSERT_TRUE(connection) << connection.error().message;
  auto done = (*connection)->execute_batch(sql);
  ASSERT_TRUE(done) << done.error().message;
}

std::string only_read(const std::filesystem::path& database) {
  return "the database file " + database.string() +
         " can only be read, so the change was not saved\n";
}

// A read of the file while it could only be read leaves nothing behind that
// keeps refusing changes once the right to write is given back.
TEST(DatabaseFile, GivingBackTheRightToWriteIsEnoughForTheNextChange) {
  CallRunner runner;
  runner.run_as_unprivileged_user();
  ASSERT_EQ(runner.call("save_profile", kSaveSam).exit_code, 0);
  const auto database = database_of(runner);

  std::filesystem::permissions(database, kReadOnly);
  const CallOutcome read = runner.call("get_profile");
  EXPECT_EQ(read.exit_code, 0) << read.err;
  EXPECT_EQ(runner.call("save_profile", kSaveKim).err, only_read(database));

  std::filesystem::permissions(database, kReadWrite);
  const CallOutcome saved = runner.call("save_profile", kSaveKim);
  EXPECT_EQ(saved.exit_code, 0) << saved.err;
  EXPECT_NE(runner.call("get_profile").out.find("Kim"), std::string::npos);
}

// A file in a rollback journal (a backup, or a file a tool switched) that
// can only be read is read in that mode, and a change says why it was not
// saved; given back the right to write, it saves again.
TEST(DatabaseFile, AFileInARollbackJournalThatCanOnlyBeReadIsListed) {
  const struct {
    const char* name;
    void (*roll_back)(const std::filesystem::path& database);
  } cases[] = {
      {"switched to a rollback journal",
       [](const std::filesystem::path& database) {
         run_on(database, "PRAGMA journal_mode = DELETE");
       }},
      {"replaced by a backup made with VACUUM INTO",
       [](const std::filesystem::path& database) {
         const auto backup = database.parent_path() / "backup.db";
         run_on(database, "VACUUM INTO '" + backup.string() + "'");
         std::filesystem::rename(backup, database);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CallRunner runner;
    runner.run_as_unprivileged_user();
    ASSERT_EQ(runner.call("save_profile", kSaveSam).exit_code, 0);
    const auto database = database_of(runner);
    c.roll_back(database);
    runner.run_as_unprivileged_user();
    std::filesystem::permissions(database, kReadOnly);

    const CallOutcome read = runner.call("get_profile");
    EXPECT_EQ(read.exit_code, 0) << read.err;
    EXPECT_NE(read.out.find("Sam"), std::string::npos);
    EXPECT_EQ(runner.call("save_profile", kSaveKim).err, only_read(database));

    std::filesystem::permissions(database, kReadWrite);
    const CallOutcome saved = runner.call("save_profile", kSaveKim);
    EXPECT_EQ(saved.exit_code, 0) << saved.err;
  }
}

}  // namespace
}  // namespace marrowin
