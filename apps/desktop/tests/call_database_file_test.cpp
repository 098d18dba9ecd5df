// `marrowin call` on a database file in the states a user can reach: made
// read-only and given back the right to write, kept in a rollback journal,
// on a full disk that several processes share, written by a user with more
// rights while it is read, and damaged on a medium that nothing can write.
// Where file rights are tried, the program runs as an unprivileged user,
// whom they bind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "apps/desktop/tests/call_runner.h"
#include "core/db/sqlite.h"
#include "core/tests/db_test_support.h"
#include "core/tests/scratch_disk.h"

namespace marrowin {
namespace {

using std::filesystem::perms;
using testing::file_bytes;
using testing::run_on;

constexpr const char* kSaveSam = R"({"profile":{"name":"Sam"}})";
constexpr const char* kSaveKim = R"({"profile":{"name":"Kim"}})";
constexpr perms kReadOnly = perms::owner_read;
constexpr perms kReadWrite = perms::owner_read | perms::owner_write;

std::filesystem::path database_of(const CallRunner& runner) {
  return runner.data_dir() / "marrowin.db";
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

// Giving the log back its owner's right to write acts on the log itself:
// a link in its place is not followed to the file it names.
TEST(DatabaseFile, GivingBackTheRightToWriteFollowsNoLinkInPlaceOfTheLog) {
  CallRunner runner;
  ASSERT_EQ(runner.call("save_profile", kSaveSam).exit_code, 0);
  const auto database = database_of(runner);
  const auto notes = runner.data_dir() / "notes.txt";
  std::ofstream{notes} << "kept";
  std::filesystem::permissions(notes, kReadOnly);
  std::filesystem::create_symlink(notes, database.string() + "-wal");
  runner.run_as_unprivileged_user();

  (void)runner.call("get_profile");
  EXPECT_EQ(std::filesystem::status(notes).permissions(), kReadOnly);
  EXPECT_EQ(file_bytes(notes), "kept");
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

// Processes that share a full disk (a scan timer's call beside the window)
// all read, however many there are, and every change says the disk is full.
TEST(DatabaseFile, OnAFullDiskEveryProcessReadsAndEveryChangeSaysTheDiskIsFull) {
  constexpr int kProcesses = 4;
  constexpr int kRounds = 8;
  const testing::ScratchDisk disk;
  if (!disk.mounted())
    GTEST_SKIP() << "no small file system could be mounted to fill";
  std::vector<CallRunner> runners(kProcesses);
  for (auto& runner : runners)
    runner.set_env("MARROWIN_DATA_DIR", disk.folder().string());
  ASSERT_EQ(runners[0].call("save_profile", kSaveSam).exit_code, 0);
  disk.fill();

  const std::string disk_is_full =
      "the disk holding " + disk.folder().string() + " is full; free some space and try again\n";
  std::vector<std::future<std::vector<std::string>>> wrong_answers;
  for (const auto& runner : runners) {
    wrong_answers.push_back(std::async(std::launch::async, [&runner, &disk_is_full] {
      std::vector<std::string> wrong;
      for (int round = 0; round < kRounds; ++round) {
        const CallOutcome read = runner.call("get_profile");
        if (read.exit_code != 0)
          wrong.push_back("read: " + read.err);
        const CallOutcome change = runner.call("save_profile", kSaveKim);
        if (change.err != disk_is_full)
          wrong.push_back("change: " + change.err);
      }
      return wrong;
    }));
  }
  for (auto& wrong : wrong_answers)
    EXPECT_EQ(wrong.get(), std::vector<std::string>{});
}

// How a user with more rights writes the file, and how the reader's file
// system keeps its times.
struct Writer {
  const char* name;
  int open_flags;
  bool times_in_whole_seconds;
};

// A user who may only read the folder reads the file as it stands, without
// locks, while a user with more rights rewrites it in place (as a checkpoint
// does): each read lists the profile or says that the file changed while it
// was read, never that it is malformed or that there is no profile. Where the
// file system keeps times in whole seconds, a write within the second of the
// last one leaves the time of change as it was. A writer that waits for each
// write to reach the disk is told of it only then, long after its bytes are
// in place; such a write that began before the read moves no time of change
// that the read could see either.
TEST(DatabaseFile, AReadThatMeetsAWriteOfAUserWithMoreRightsSaysSo) {
  constexpr int kReads = 120;
  const Writer writers[] = {
      {"times to the nanosecond", 0, false},
      {"times in whole seconds", 0, true},
      {"each write waited for, times in whole seconds", O_DSYNC, true},
  };
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.name);
    CallRunner runner;
    runner.run_as_unprivileged_user();
    ASSERT_EQ(runner.call("save_profile", kSaveSam).exit_code, 0);
    if (w.times_in_whole_seconds) {
      runner.set_env("LD_PRELOAD", MARROWIN_WHOLE_SECOND_TIMES);
      // The loader only warns of a module it cannot preload.
      ASSERT_EQ(runner.call("get_profile").err.find("LD_PRELOAD"), std::string::npos);
    }
    const auto database = database_of(runner);
    // The same content in pages of another size, with the bookkeeping rows
    // stored in another order, and with the profile's table on the page of
    // an empty one, as a tool that rewrites the file may leave them. A read
    // that mixes two of these meets pages that fit neither, rows that
    // neither holds (the version of one row beside the checksum of another),
    // or no profile at all where the schema of one state leads to the page
    // of the other.
    const testing::TempFolder scratch;
    const auto repaged = scratch.path() / "repaged.db";
    std::filesystem::copy_file(database, repaged);
    run_on(repaged,
           "PRAGMA journal_mode = DELETE; PRAGMA page_size = 1024; VACUUM; "
           "PRAGMA journal_mode = WAL");
    const auto reordered = scratch.path() / "reordered.db";
    std::filesystem::copy_file(database, reordered);
    testing::store_rows_in_reverse(reordered, "schema_migrations");
    const auto moved = scratch.path() / "moved.db";
    std::filesystem::copy_file(database, moved);
    testing::swap_table_pages(moved, "profile", "scan_run");
    const std::string images[] = {file_bytes(repaged),  file_bytes(database), file_bytes(reordered),
                                  file_bytes(database), file_bytes(moved),    file_bytes(database)};

    std::filesystem::permissions(runner.data_dir(), perms::owner_read | perms::owner_exec);
    std::atomic<bool> reading{true};
    std::thread writer{[&] {
      const int fd = ::open(database.c_str(), O_WRONLY | O_CLOEXEC | w.open_flags);
      // Pauses between the writes let some reads meet none.
      std::minstd_rand pause;
      while (reading) {
        for (const std::string& image : images) {
          (void)!::pwrite(fd, image.data(), image.size(), 0);
          std::this_thread::sleep_for(std::chrono::microseconds{pause() % 4000});
        }
      }
      ::close(fd);
    }};
    const std::string changed =
        "the database file " + database.string() + " changed while it was read; try again\n";
    for (int i = 0; i < kReads; ++i) {
      const CallOutcome read = runner.call("get_profile");
      if (read.exit_code == 0) {
        EXPECT_NE(read.out.find("Sam"), std::string::npos) << read.out;
      } else {
        EXPECT_TRUE(read.err.ends_with(changed)) << read.err;
      }
    }
    reading = false;
    writer.join();
    std::filesystem::permissions(runner.data_dir(), perms::owner_all);
  }
}

// Gives the first page of the table's tree a kind that no page has, as a
// fault of the medium might.
void damage_table(const std::filesystem::path& database, const std::string& table) {
  const testing::TablePage page = testing::first_page_of(database, table);
  ASSERT_GT(page.number, 1);
  testing::write_at(database, "\x01", static_cast<off_t>(page.offset()));
}

// A damaged file read as it stands, without locks, says that it changed
// while it was read only where another process can write it: on a file
// system that nothing can write, reading it again would not help, and the
// read says what the engine found. A read-only view of a file system that
// is written elsewhere is no such medium.
TEST(DatabaseFile, ADamagedFileThatNothingCanWriteIsNotSaidToHaveChanged) {
  enum class Reached { OnAReadOnlyFileSystem, ThroughAReadOnlyView };
  const struct {
    const char* name;
    Reached reached;
  } cases[] = {
      {"on a file system that is read-only", Reached::OnAReadOnlyFileSystem},
      {"through a read-only view of a writable file system", Reached::ThroughAReadOnlyView},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::ScratchDisk disk;
    if (!disk.mounted())
      GTEST_SKIP() << "no small file system could be mounted";
    CallRunner runner;
    runner.set_env("MARROWIN_DATA_DIR", disk.folder().string());
    ASSERT_EQ(runner.call("save_profile", kSaveSam).exit_code, 0);
    damage_table(disk.path("marrowin.db"), "profile");

    std::optional<testing::ReadOnlyView> view;
    std::string said;
    if (c.reached == Reached::OnAReadOnlyFileSystem) {
      ASSERT_TRUE(disk.make_read_only());
      said = "error returned from database: (code: 11) database disk image is malformed\n";
    } else {
      view.emplace(disk.folder());
      ASSERT_TRUE(view->mounted());
      runner.set_env("MARROWIN_DATA_DIR", view->folder().string());
      said = "the database file " + (view->folder() / "marrowin.db").string() +
             " changed while it was read; try again\n";
    }
    const CallOutcome read = runner.call("get_profile");
    EXPECT_EQ(read.exit_code, 1);
    EXPECT_EQ(read.err, said);
  }
}

}  // namespace
}  // namespace marrowin
