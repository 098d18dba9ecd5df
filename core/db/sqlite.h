// A small RAII layer over the SQLite C API.
//
// A Connection owns one sqlite3 handle and a cache of up to 100 prepared
// statements keyed by their SQL text. `prepare` takes a Statement out of the
// cache (or prepares one); it binds values by position and steps through
// rows, and when it goes out of scope it is reset and goes back into the
// cache, ready for the next use:
//
//   auto stmt = TRY(conn.prepare("SELECT title FROM job WHERE id = ?"));
//   TRY(stmt.bind_all(id));
//   while (TRY(stmt.step())) {
//     Row row = stmt.row();
//     titles.push_back(row.text("title"));
//     TRY(row.check());
//   }
//
// Values are only ever bound, never spliced into SQL text.
#pragma once

#include <chrono>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/db/db_error.h"
#include "core/db/engine_errors.h"

struct sqlite3;
struct sqlite3_stmt;

namespace marrowin {

// The columns of the current row, read by name. A column that does not hold
// the type asked for yields an empty value and records the first such fault,
// which `check` returns; readers decode a whole row and check once.
class Row {
 public:
  explicit Row(sqlite3_stmt* stmt) : stmt_(stmt) {}

  std::string text(std::string_view column);
  std::optional<std::string> opt_text(std::string_view column);
  std::int64_t int64(std::string_view column);
  std::optional<std::int64_t> opt_int64(std::string_view column);
  std::optional<double> opt_real(std::string_view column);
  std::string blob(std::string_view column);
  bool boolean(std::string_view column) { return int64(column) != 0; }

  [[nodiscard]] DbResult<void> check() const;

 private:
  // The index of the column, or -1 after recording the fault.
  int index_of(std::string_view column);
  int typed_index(std::string_view column, int wanted_type, bool null_allowed);
  std::optional<std::string> opt_text_typed(std::string_view column, bool null_allowed);
  std::optional<std::int64_t> opt_int64_typed(std::string_view column, bool null_allowed);
  void fail(std::string message);

  sqlite3_stmt* stmt_;
  std::optional<std::string> fault_;
};

class Connection;
class FileChangeWatch;

// Bytes bound as a BLOB rather than as text.
struct Blob {
  std::span<const unsigned char> bytes;
};

// Text bound without a copy: it must stay unchanged until the statement is
// reset or bound again.
struct BorrowedText {
  std::string_view text;
};

class Statement {
 public:
  Statement(Connection& owner, std::string sql, sqlite3_stmt* stmt)
      : owner_(&owner), sql_(std::move(sql)), stmt_(stmt) {}
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&&) = delete;
  ~Statement();

  DbResult<void> bind(int index, std::int64_t value);
  DbResult<void> bind(int index, int value) { return bind(index, std::int64_t{value}); }
  DbResult<void> bind(int index, bool value) { return bind(index, std::int64_t{value ? 1 : 0}); }
  DbResult<void> bind(int index, double value);
  DbResult<void> bind(int index, std::string_view value);
  DbResult<void> bind(int index, const std::string& value) {
    return bind(index, std::string_view{value});
  }
  DbResult<void> bind(int index, const char* value) { return bind(index, std::string_view{value}); }
  DbResult<void> bind(int index, std::nullopt_t);
  DbResult<void> bind(int index, Blob value);
  DbResult<void> bind(int index, BorrowedText value);
  template <class T>
  DbResult<void> bind(int index, const std::optional<T>& value) {
    if (!value)
      return bind(index, std::nullopt);
    return bind(index, *value);
  }

  // Binds the values to the parameters 1, 2, 3 ... in order.
  template <class... Values>
  DbResult<void> bind_all(const Values&... values) {
    int index = 0;
    DbResult<void> result;
    (void)((result = bind(++index, values), result.has_value()) && ...);
    return result;
  }

  // Advances to the next row: true when there is one, false when done.
  DbResult<bool> step();
  // Makes the statement ready to be bound and run again.
  void reset();
  // Steps until the statement is done, for statements that return no rows.
  DbResult<void> run();
  Row row() const { return Row{stmt_}; }

 private:
  DbError failure() const;
  DbResult<void> checked(int code);
  // Steps again, a few milliseconds apart, while the last step failed before
  // its read began because another process makes the log's index.
  int step_once_the_index_is_made(int code);

  Connection* owner_;
  std::string sql_;
  sqlite3_stmt* stmt_;
  // Whether the last step gave a row: the statement is under way.
  bool gave_rows_ = false;
};

// How a connection treats its file.
enum class FileAccess {
  // Reads and writes, creating the file when missing; where the file or its
  // file system allows only reading, the engine opens it to read.
  ReadWrite,
  // Reads the file as it stands, taking no lock and never reading a
  // write-ahead log: sound only while nothing writes the file and no log
  // holds changes it lacks. A change is refused as one to a file that can
  // only be read. The connection remembers what it read of the file and
  // watches the file for writes from before it opens it, and a failed read
  // that met another process's write says that the file changed while it
  // was read (on a medium that nothing can write, a malformed read is a
  // damaged file, and says so).
  Unchanging,
  // The same on a disk too full for any change: a change is refused for want
  // of space.
  UnchangingOnFullDisk,
};

class Connection {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::size_t kStatementCacheCapacity = 100;

  static DbResult<std::unique_ptr<Connection>> open(const std::string& path,
                                                    FileAccess access = FileAccess::ReadWrite);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Runs a batch of statements separated by semicolons.
  DbResult<void> execute_batch(const std::string& sql);
  // A prepared statement for the text, from the cache when it holds one. A
  // statement in use is out of the cache, so using the same text twice at
  // once prepares a second copy.
  DbResult<Statement> prepare(std::string_view sql);

  // How long a statement waits for a lock that another connection holds,
  // or for the log's index that another process is making.
  void set_busy_timeout(std::chrono::milliseconds timeout);
  // The row id the last successful INSERT on this connection gave.
  std::int64_t last_insert_rowid() const;
  // True outside an explicit transaction.
  bool in_autocommit() const;
  // True when the engine could open the file only to read it.
  bool read_only() const;
  // True when the connection reads the file as it stands, without locks, so
  // that a write of another process may meet its read.
  bool reads_as_it_stands() const { return access_ != FileAccess::ReadWrite; }
  // True when the connection reads the file as it stands and a write of
  // another process met its reads: the file holds other bytes now than a
  // read found, or a write ended since the connection was opened. What it
  // read may mix two states of the file, though the engine found nothing
  // wrong. It waits for a write under way where the file system lets it,
  // and reads again what the connection read.
  bool met_a_write() const;
  // The kind of the last call's failure, as this connection's access to the
  // file explains it.
  EngineFailure last_failure() const;
  const std::string& path() const { return path_; }
  std::size_t cached_statements() const { return lru_.size(); }
  Clock::time_point opened_at() const { return opened_at_; }

 private:
  friend class Statement;
  Connection(sqlite3* db, std::string path, FileAccess access,
             std::unique_ptr<FileChangeWatch> writes);

  DbError failure() const;

  // Takes a statement back after use; it becomes the most recently used.
  void give_back(std::string sql, sqlite3_stmt* stmt);

  // Most recently used first.
  struct CachedStatement {
    std::string sql;
    sqlite3_stmt* stmt;
  };
  using CacheList = std::list<CachedStatement>;

  sqlite3* db_;
  std::string path_;
  FileAccess access_;
  // Only for a connection that reads the file as it stands.
  std::unique_ptr<FileChangeWatch> writes_;
  std::chrono::milliseconds busy_timeout_{0};
  Clock::time_point opened_at_;
  CacheList lru_;
  std::unordered_map<std::string, CacheList::iterator> by_sql_;
};

}  // namespace marrowin
