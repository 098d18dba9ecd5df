// The layer that remembers what a connection read of its file, and tells
// afterwards whether the file still holds that.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/db/remembered_reads.h"
#include "core/tests/db_test_support.h"

namespace marrowin {
namespace {

using testing::run_on;
using testing::write_at;

// A connection through the layer to a file in a rollback journal, which
// reads nothing but the file.
class ReadConnection {
 public:
  explicit ReadConnection(const std::filesystem::path& file) {
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, remembering_vfs()),
              SQLITE_OK);
  }
  ~ReadConnection() { sqlite3_close_v2(db_); }
  ReadConnection(const ReadConnection&) = delete;
  ReadConnection& operator=(const ReadConnection&) = delete;

  std::int64_t value(const std::string& sql) const {
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    const std::int64_t value = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return value;
  }
  // Where the table's first page lies in the file; finding it reads only
  // the schema.
  off_t first_page_of(const std::string& table) const {
    return static_cast<off_t>(
        (value("SELECT rootpage FROM sqlite_master WHERE name = '" + table + "'") - 1) *
        value("PRAGMA page_size"));
  }
  sqlite3* db() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

std::string bytes_at(const std::filesystem::path& file, off_t offset) {
  return testing::file_bytes(file).substr(static_cast<std::size_t>(offset), 8);
}

// A leaf page's header holding no cells.
const std::string kEmptyLeaf{"\x0d\x00\x00\x00\x00\x10\x00\x00", 8};

void make_tables(const std::filesystem::path& file) {
  run_on(file,
         "PRAGMA journal_mode = DELETE; CREATE TABLE read (n); CREATE TABLE unread (n);"
         "INSERT INTO read VALUES (1), (2); INSERT INTO unread VALUES (3)");
}

TEST(RememberedReads, TellWhetherTheFileStillHoldsWhatTheReadsFound) {
  enum class Written { Nothing, OtherBytes, TheBytesItHolds };
  const struct {
    const char* name;
    // What is written over the first bytes of the table's first page.
    const char* table;
    Written written;
    // Whether the engine is let map the file into memory to read it.
    bool mapped;
    bool hold;
  } cases[] = {
      {"nothing written", "read", Written::Nothing, false, true},
      {"a page read written with other bytes", "read", Written::OtherBytes, false, false},
      {"a page read where the engine may map the file, written with other bytes", "read",
       Written::OtherBytes, true, false},
      {"a page read written with the bytes it holds", "read", Written::TheBytesItHolds, false,
       true},
      {"a page that was not read written with other bytes", "unread", Written::OtherBytes, false,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::TempFolder folder;
    const auto file = folder.path() / "read.db";
    make_tables(file);
    const ReadConnection conn{file};
    if (c.mapped) {
      EXPECT_EQ(conn.value("PRAGMA mmap_size = 1048576"), 1048576);
    }
    const off_t page = conn.first_page_of(c.table);
    EXPECT_EQ(conn.value("SELECT count(*) FROM read"), 2);
    if (c.written == Written::OtherBytes)
      write_at(file, kEmptyLeaf, page);
    if (c.written == Written::TheBytesItHolds)
      write_at(file, bytes_at(file, page), page);
    EXPECT_EQ(reads_still_hold(conn.db()), c.hold);
  }
}

// A part of the file read again, as the engine does once its cache let the
// part go, and found changed leaves the first read's rows in doubt, even
// where the file holds what the first read found once more.
TEST(RememberedReads, APartReadTwiceThatFoundTwoThingsDoesNotHold) {
  const testing::TempFolder folder;
  const auto file = folder.path() / "read.db";
  make_tables(file);
  const ReadConnection conn{file};
  const off_t page = conn.first_page_of("read");
  const std::string first = bytes_at(file, page);
  EXPECT_EQ(conn.value("SELECT count(*) FROM read"), 2);
  write_at(file, kEmptyLeaf, page);
  sqlite3_db_release_memory(conn.db());
  EXPECT_EQ(conn.value("SELECT count(*) FROM read"), 0);
  write_at(file, first, page);
  EXPECT_FALSE(reads_still_hold(conn.db()));
}

// What held when last asked is not read again while the connection reads
// nothing more; once it reads more, every part it read is, the earlier ones
// too, since their rows now stand beside the new ones.
TEST(RememberedReads, AreReadAgainOnceTheConnectionReadsMore) {
  const testing::TempFolder folder;
  const auto file = folder.path() / "read.db";
  make_tables(file);
  const ReadConnection conn{file};
  const off_t page = conn.first_page_of("read");
  EXPECT_EQ(conn.value("SELECT count(*) FROM read"), 2);
  EXPECT_TRUE(reads_still_hold(conn.db()));
  write_at(file, kEmptyLeaf, page);
  EXPECT_TRUE(reads_still_hold(conn.db()));
  EXPECT_EQ(conn.value("SELECT count(*) FROM unread"), 1);
  EXPECT_FALSE(reads_still_hold(conn.db()));
}

}  // namespace
}  // namespace marrowin
