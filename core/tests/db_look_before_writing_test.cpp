// The looks that opening the database takes before it acts, where the file
// is read as it stands while another process may write it: a finding that
// asks for action is read again, and stands only when nothing shows that the
// file changed meanwhile. Also the watch for writes and the check that the
// pages read fit together, on which those looks rely.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "core/db/file_change_watch.h"
#include "core/db/look_before_writing.h"
#include "core/tests/db_test_support.h"
#include "core/tests/scratch_disk.h"

namespace marrowin {
namespace {

using testing::file_bytes;
using testing::run_on;
using testing::TempFolder;
using testing::write_at;

// For the watches of these tests, which read nothing.
bool nothing_read_differs() {
  return false;
}

TEST(FileChangeWatch, SeesTheWritesThatEndAfterItIsMade) {
  const struct {
    const char* name;
    void (*act)(const std::filesystem::path& file);
    bool seen;
  } cases[] = {
      {"nothing", [](const std::filesystem::path&) {}, false},
      {"a read", [](const std::filesystem::path& file) { (void)file_bytes(file); }, false},
      {"a write of the bytes it holds",
       [](const std::filesystem::path& file) { write_at(file, "kept", 0); }, true},
      {"a cut to a shorter length",
       [](const std::filesystem::path& file) { std::filesystem::resize_file(file, 2); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TempFolder folder;
    const auto file = folder.path() / "watched";
    std::ofstream{file} << "kept";
    FileChangeWatch watch{file};
    c.act(file);
    EXPECT_EQ(watch.saw_a_write(nothing_read_differs), c.seen);
    // What it saw stays seen.
    EXPECT_EQ(watch.saw_a_write(nothing_read_differs), c.seen);
  }
}

// The watches of one process share the system's notices: each counts only
// those that came after it was made.
TEST(FileChangeWatch, SeesOnlyTheWritesAfterItWasMadeBesideOtherWatches) {
  const TempFolder folder;
  const auto file = folder.path() / "watched";
  std::ofstream{file} << "kept";
  FileChangeWatch earlier{file};
  write_at(file, "kept", 0);
  FileChangeWatch later{file};
  EXPECT_TRUE(earlier.saw_a_write(nothing_read_differs));
  EXPECT_FALSE(later.saw_a_write(nothing_read_differs));
  write_at(file, "kept", 0);
  EXPECT_TRUE(later.saw_a_write(nothing_read_differs));
}

// Where the file holds other bytes than the reads found, a write met them,
// though neither its notice nor a new time of change has come.
TEST(FileChangeWatch, SeesAWriteWhereTheReadsDiffer) {
  const TempFolder folder;
  const auto file = folder.path() / "watched";
  std::ofstream{file} << "kept";
  FileChangeWatch watch{file};
  EXPECT_TRUE(watch.saw_a_write([] { return true; }));
}

TEST(FileChangeWatch, SeesNothingOfAFileThatIsNotThere) {
  const TempFolder folder;
  FileChangeWatch watch{folder.path() / "missing"};
  std::ofstream{folder.path() / "missing"} << "made later";
  EXPECT_FALSE(watch.saw_a_write(nothing_read_differs));
}

// The bytes of a database file whose table has the first page of its tree
// from another state of the file, one with the table's rows stored in
// reverse order: that tree and the table's index no longer fit together.
std::string with_table_from_another_state(const std::filesystem::path& file,
                                          const std::string& table) {
  const TempFolder folder;
  const auto reordered = folder.path() / "reordered.db";
  std::filesystem::copy_file(file, reordered);
  testing::store_rows_in_reverse(reordered, table);
  const testing::TablePage page = testing::first_page_of(reordered, table);
  std::string mixed = file_bytes(file);
  mixed.replace(page.offset(), page.size, file_bytes(reordered), page.offset(), page.size);
  return mixed;
}

TEST(PagesFitTogether, ATableAndItsIndexFromTwoStatesOfTheFileDoNotFit) {
  const TempFolder folder;
  const auto whole = folder.path() / "whole.db";
  run_on(whole,
         "PRAGMA journal_mode = DELETE; CREATE TABLE kept (version BIGINT PRIMARY KEY, sum BLOB);"
         "INSERT INTO kept VALUES (1, x'01'), (2, x'0202'), (3, x'030303')");
  const auto mixed = folder.path() / "mixed.db";
  std::ofstream{mixed, std::ios::binary} << with_table_from_another_state(whole, "kept");

  const struct {
    const char* name;
    std::filesystem::path file;
    bool fits;
  } cases[] = {
      {"one state", whole, true},
      {"the table of one state and the index of another", mixed, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto conn = Connection::open(c.file.string());
    ASSERT_TRUE(conn);
    const auto fits = pages_fit_together(**conn, {"kept", "absent"});
    ASSERT_TRUE(fits) << fits.error().message;
    EXPECT_EQ(*fits, c.fits);
  }
}

// A database seen through a view that nothing writes, while it stays
// writable where it lies: the view's connections read it as it stands.
class LookAtAFileReadAsItStands : public ::testing::Test {
 protected:
  void SetUp() override {
    {
      // Closed, so that no log or index lies beside the file.
      auto made = open_database(folder_.path() / "marrowin.db");
      ASSERT_TRUE(made) << describe(made.error());
    }
    view_.emplace(folder_.path());
    if (!view_->mounted())
      GTEST_SKIP() << "no read-only view could be mounted";
    pool_.emplace((view_->folder() / "marrowin.db").string());
    auto conn = pool_->acquire();
    ASSERT_TRUE(conn) << conn.error().message;
    ASSERT_TRUE((*conn)->reads_as_it_stands());
  }

  // Where another process writes the file.
  std::filesystem::path writable() const { return folder_.path() / "marrowin.db"; }
  std::string changed() const { return changed_while_read(pool_->path()); }

  TempFolder folder_;
  std::optional<testing::ReadOnlyView> view_;
  std::optional<DbPool> pool_;
};

TEST_F(LookAtAFileReadAsItStands, AFindingThatAsksForActionStandsOnlyWhenNothingChanged) {
  enum class Second { Agrees, Differs, MeetsAWrite, ReadsPagesThatDoNotFit };
  const struct {
    const char* name;
    Second second;
    std::optional<int> found;  // none: the look says the file changed
  } cases[] = {
      {"read again alike, nothing written", Second::Agrees, 7},
      {"read again otherwise", Second::Differs, std::nullopt},
      {"read again alike while a write ends", Second::MeetsAWrite, std::nullopt},
      // The file is mixed before the look begins, so that no watch sees a
      // write: only the pages the second read checks show that two states
      // met.
      {"read again alike from pages that do not fit", Second::ReadsPagesThatDoNotFit, std::nullopt},
  };
  const std::string stored = file_bytes(writable());
  const std::string mixed = with_table_from_another_state(writable(), "schema_migrations");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.second == Second::ReadsPagesThatDoNotFit)
      write_at(writable(), mixed, 0);
    int reads = 0;
    const auto read = [&](Connection& conn) -> DbResult<int> {
      TRY(conn.execute_batch("SELECT count(*) FROM schema_migrations"));
      ++reads;
      if (reads == 2 && c.second == Second::MeetsAWrite)
        write_at(writable(), stored.substr(0, 16), 0);
      return reads == 2 && c.second == Second::Differs ? 8 : 7;
    };
    const auto found =
        look_before_writing<int>(*pool_, {"schema_migrations"}, read, [](int) { return true; });
    write_at(writable(), stored, 0);
    EXPECT_EQ(reads, 2);
    if (c.found) {
      ASSERT_TRUE(found) << found.error().message;
      EXPECT_EQ(*found, *c.found);
    } else {
      ASSERT_FALSE(found);
      EXPECT_EQ(found.error().message, changed());
    }
  }
}

// Whatever the first read found, asking for action or not, a write that met
// it leaves nothing to take.
TEST_F(LookAtAFileReadAsItStands, AFirstReadThatMeetsAWriteSaysTheFileChanged) {
  const std::string header = file_bytes(writable()).substr(0, 16);
  for (const bool asks_for_action : {false, true}) {
    SCOPED_TRACE(asks_for_action ? "asking for action" : "asking for nothing");
    int reads = 0;
    const auto found = look_before_writing<int>(
        *pool_, {"schema_migrations"},
        [&](Connection& conn) -> DbResult<int> {
          TRY(conn.execute_batch("SELECT count(*) FROM schema_migrations"));
          write_at(writable(), header, 0);
          return ++reads;
        },
        [&](int) { return asks_for_action; });
    ASSERT_FALSE(found);
    EXPECT_EQ(found.error().message, changed());
    EXPECT_EQ(reads, 1);
  }
}

// A finding that asks for nothing is taken at once, as is any finding of a
// connection that reads under the locks that keep writers out.
TEST_F(LookAtAFileReadAsItStands, IsReadOnceWhereNothingIsAskedOrTheReadHoldsLocks) {
  const DbPool locked{writable().string()};
  const struct {
    const char* name;
    const DbPool& pool;
    bool asks_for_action;
  } cases[] = {
      {"as it stands, asking for nothing", *pool_, false},
      {"under locks, asking for action", locked, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int reads = 0;
    const auto found = look_before_writing<int>(
        c.pool, {}, [&](Connection&) -> DbResult<int> { return ++reads; },
        [&](int) { return c.asks_for_action; });
    ASSERT_TRUE(found) << found.error().message;
    EXPECT_EQ(reads, 1);
  }
}

}  // namespace
}  // namespace marrowin
