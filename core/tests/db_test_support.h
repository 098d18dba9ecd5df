// Shared fixtures of the data store's tests: a fresh database in its own
// temporary folder, postings to store, and direct reads of single values.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/db/job_upsert.h"
#include "core/db/open.h"
#include "core/db/pool.h"
#include "core/db/sqlite.h"

namespace marrowin::testing {

// A temporary folder, removed with everything in it at the end of the test.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "marrowin-db-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The value of a scalar query as text, "NULL" for a NULL.
inline std::string query_text(const DbPool& pool, const std::string& sql) {
  auto conn = pool.acquire();
  EXPECT_TRUE(conn) << conn.error().message;
  auto stmt = (*conn)->prepare("SELECT COALESCE(CAST((" + sql + ") AS TEXT), 'NULL') AS v");
  EXPECT_TRUE(stmt) << stmt.error().message;
  auto has_row = stmt->step();
  EXPECT_TRUE(has_row && *has_row) << sql;
  Row row = stmt->row();
  return row.text("v");
}

inline std::int64_t query_int(const DbPool& pool, const std::string& sql) {
  return std::stoll(query_text(pool, sql));
}

// Every byte of a file.
inline std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in{path, std::ios::binary};
  return {std::istreambuf_iterator<char>{in}, {}};
}

// Writes the bytes over the file's own from the offset on, in place, as a
// process that writes the file without the engine does.
inline void write_at(const std::filesystem::path& file, const std::string& bytes, off_t offset) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::pwrite(fd, bytes.data(), bytes.size(), offset), static_cast<ssize_t>(bytes.size()));
  ::close(fd);
}

// Runs statements on a database file as its owner's tools would, beside the
// program's own connections.
inline void run_on(const std::filesystem::path& file, const std::string& sql) {
  auto connection = Connection::open(file.string());
  ASSERT_TRUE(connection) << connection.error().message;
  auto done = (*connection)->execute_batch(sql);
  ASSERT_TRUE(done) << done.error().message;
}

// Stores the rows of a table again in the reverse order of their first
// column, as a tool that rewrites the table may: the same content in other
// places of the file.
inline void store_rows_in_reverse(const std::filesystem::path& file, const std::string& table) {
  run_on(file, "CREATE TEMP TABLE reversed AS SELECT * FROM " + table +
                   " ORDER BY 1 DESC; DELETE FROM " + table + "; INSERT INTO " + table +
                   " SELECT * FROM reversed");
}

// Where the tree of a table begins in its database file: its first page.
struct TablePage {
  std::int64_t number = 0;
  std::size_t size = 0;
  std::size_t offset() const { return static_cast<std::size_t>(number - 1) * size; }
};

inline TablePage first_page_of(const std::filesystem::path& file, const std::string& table) {
  const DbPool pool{file.string()};
  return {query_int(pool, "SELECT rootpage FROM sqlite_master WHERE name = '" + table + "'"),
          static_cast<std::size_t>(query_int(pool, "SELECT page_size FROM pragma_page_size"))};
}

// Stores two tables whose trees are one page each on each other's page and
// names the pages anew in the schema, as a tool that rebuilds the file may
// lay it out: the same content in other places of the file. The file must
// have no log beside it.
inline void swap_table_pages(const std::filesystem::path& file, const std::string& table,
                             const std::string& other) {
  const TablePage page = first_page_of(file, table);
  const TablePage other_page = first_page_of(file, other);
  const std::string a = std::to_string(page.number);
  const std::string b = std::to_string(other_page.number);
  run_on(file,
         "PRAGMA writable_schema = ON; UPDATE sqlite_master SET rootpage = CASE rootpage "
         "WHEN " +
             a + " THEN " + b + " ELSE " + a + " END WHERE rootpage IN (" + a + ", " + b + ")");
  std::string bytes = file_bytes(file);
  std::swap_ranges(bytes.begin() + page.offset(), bytes.begin() + page.offset() + page.size,
                   bytes.begin() + other_page.offset());
  std::ofstream{file, std::ios::binary} << bytes;
}

inline void exec(const DbPool& pool, const std::string& sql) {
  auto conn = pool.acquire();
  ASSERT_TRUE(conn) << conn.error().message;
  auto done = (*conn)->execute_batch(sql);
  ASSERT_TRUE(done) << done.error().message;
}

class DbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = open_database(folder_.path() / "marrowin.db");
    ASSERT_TRUE(opened) << describe(opened.error());
    pool_.emplace(std::move(*opened));
  }
  const DbPool& pool() const { return *pool_; }
  std::filesystem::path db_path() const { return folder_.path() / "marrowin.db"; }

  TempFolder folder_;
  std::optional<DbPool> pool_;
};

// A posting keyed by its url and title, which is all the store needs.
inline KeyedPosting posting(std::string title, std::string url, std::string company = "Acme") {
  KeyedPosting keyed;
  keyed.posting.source = "greenhouse";
  keyed.posting.board = "acme";
  keyed.posting.url = url;
  keyed.posting.company = company;
  keyed.posting.title = title;
  keyed.posting.location = "Berlin";
  keyed.dedup_key = company + "|" + title;
  keyed.canonical_url = url;
  return keyed;
}

// Stores the postings and returns the counts, failing the test on an error.
inline UpsertCounts store(const DbPool& pool, std::vector<KeyedPosting> postings) {
  auto counts = upsert_job(pool, std::move(postings));
  EXPECT_TRUE(counts) << counts.error().message;
  return counts ? *counts : UpsertCounts{};
}

}  // namespace marrowin::testing
