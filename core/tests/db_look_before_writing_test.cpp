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

void write_at(const std::filesystem::path& file, const std::string& bytes, off_t offset) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::pwrite(fd, bytes.data(), bytes.size(), offset), static_cast<ssize_t>(bytes.size()));
  ::close(fd);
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
    EXPECT_EQ(watch.saw_a_write(), c.seen);
    // What it saw stays seen.
    EXPECT_EQ(watch.saw_a_write(), c.seen);
  }
}

TEST(FileChangeWatch, SeesNothingOfAFileThatIsNotThere) {
  const TempFolder folder;
  FileChangeWatch watch{folder.path() / "missing"};
  std::ofstream{folder.path() / "missing"} << "made later";
  EXPECT_FALSE(watch.saw_a_write());
}

// A table of rows, and the same rows stored in another order: the table's
// tree of one and its index of the other do not fit together.
TEST(PagesFitTogether, ATableAndItsIndexFromTwoStatesOfTheFileDoNotFit) {
  const TempFolder folder;
  const auto whole = folder.path() / "whole.db";
  run_on(whole,
         "PRAGMA journal_mode = DELETE; CREATE TABLE kept (version BIGINT PRIMARY KEY, sum BLOB);"
         "INSERT INTO kept VALUES (1, x'01'), (2, x'0202'), (3, x'030303')");
  const auto reordered = folder.path() / "reordered.db";
  std::filesystem::copy_file(whole, reordered);
  testing::store_rows_in_reverse(reordered, "kept");
  const DbPool pool{whole.string()};
  const std::int64_t page_size = testing::query_int(pool, "SELECT page_size FROM pragma_page_size");
  const std::int64_t table_page =
      testing::query_int(pool, "SELECT rootpage FROM sqlite_master WHERE name = 'kept'");
  const auto mixed = folder.path() / "mixed.db";
  std::filesystem::copy_file(whole, mixed);
  write_at(mixed, file_bytes(reordered).substr((table_page - 1) * page_size, page_size),
           (table_page - 1) * page_size);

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
  enum class Second { Agrees, Differs, MeetsAWrite };
  const struct {
    const char* name;
    Second second;
    std::optional<int> found;  // none: the look says the file changed
  } cases[] = {
      {"read again alike, nothing written", Second::Agrees, 7},
      {"read again otherwise", Second::Differs, std::nullopt},
      {"read again alike while a write ends", Second::MeetsAWrite, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int reads = 0;
    const auto read = [&](Connection& conn) -> DbResult<int> {
      TRY(conn.execute_batch("SELECT count(*) FROM schema_migrations"));
      if (++reads == 2 && c.second == Second::MeetsAWrite)
        write_at(writable(), file_bytes(writable()).substr(0, 16), 0);
      return reads == 2 && c.second == Second::Differs ? 8 : 7;
    };
    const auto found =
        look_before_writing<int>(*pool_, {"schema_migrations"}, read, [](int) { return true; });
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
