#include "core/db/sqlite.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include "core/db/file_change_watch.h"
#include "core/db/read_only_medium.h"
#include "core/db/remembered_reads.h"

namespace marrowin {
namespace {

std::string_view type_name(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "INTEGER";
    case SQLITE_FLOAT:
      return "REAL";
    case SQLITE_TEXT:
      return "TEXT";
    case SQLITE_BLOB:
      return "BLOB";
    default:
      return "NULL";
  }
}

}  // namespace

// ---- Row ----

int Row::index_of(std::string_view column) {
  const int count = sqlite3_column_count(stmt_);
  for (int i = 0; i < count; ++i) {
    if (column == sqlite3_column_name(stmt_, i))
      return i;
  }
  fail("no column found for name: " + std::string{column});
  return -1;
}

int Row::typed_index(std::string_view column, int wanted_type, bool null_allowed) {
  const int index = index_of(column);
  if (index < 0)
    return -1;
  const int type = sqlite3_column_type(stmt_, index);
  if (type == wanted_type || (type == SQLITE_NULL && null_allowed))
    return index;
  // A REAL column may hold a whole number stored as INTEGER.
  if (wanted_type == SQLITE_FLOAT && type == SQLITE_INTEGER)
    return index;
  fail("error occurred while decoding column `" + std::string{column} + "`: expected " +
       std::string{type_name(wanted_type)} + ", found " + std::string{type_name(type)});
  return -1;
}

void Row::fail(std::string message) {
  if (!fault_)
    fault_ = std::move(message);
}

std::string Row::text(std::string_view column) {
  return opt_text_typed(column, /*null_allowed=*/false).value_or(std::string{});
}

std::optional<std::string> Row::opt_text(std::string_view column) {
  return opt_text_typed(column, /*null_allowed=*/true);
}

std::optional<std::string> Row::opt_text_typed(std::string_view column, bool null_allowed) {
  const int index = typed_index(column, SQLITE_TEXT, null_allowed);
  if (index < 0 || sqlite3_column_type(stmt_, index) == SQLITE_NULL)
    return std::nullopt;
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
  return std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, index)));
}

std::int64_t Row::int64(std::string_view column) {
  return opt_int64_typed(column, /*null_allowed=*/false).value_or(0);
}

std::optional<std::int64_t> Row::opt_int64(std::string_view column) {
  return opt_int64_typed(column, /*null_allowed=*/true);
}

std::optional<std::int64_t> Row::opt_int64_typed(std::string_view column, bool null_allowed) {
  const int index = typed_index(column, SQLITE_INTEGER, null_allowed);
  if (index < 0 || sqlite3_column_type(stmt_, index) == SQLITE_NULL)
    return std::nullopt;
  return sqlite3_column_int64(stmt_, index);
}

std::optional<double> Row::opt_real(std::string_view column) {
  const int index = typed_index(column, SQLITE_FLOAT, /*null_allowed=*/true);
  if (index < 0 || sqlite3_column_type(stmt_, index) == SQLITE_NULL)
    return std::nullopt;
  return sqlite3_column_double(stmt_, index);
}

std::string Row::blob(std::string_view column) {
  const int index = typed_index(column, SQLITE_BLOB, /*null_allowed=*/false);
  if (index < 0)
    return {};
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt_, index));
  return std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, index)));
}

DbResult<void> Row::check() const {
  if (fault_)
    return Err{DbError{*fault_}};
  return {};
}

// ---- Statement ----

Statement::Statement(Statement&& other) noexcept
    : owner_(other.owner_),
      sql_(std::move(other.sql_)),
      stmt_(other.stmt_),
      gave_rows_(other.gave_rows_) {
  other.stmt_ = nullptr;
}

Statement::~Statement() {
  if (stmt_ == nullptr)
    return;
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
  owner_->give_back(std::move(sql_), stmt_);
}

DbError Statement::failure() const {
  return owner_->failure();
}

DbResult<void> Statement::checked(int code) {
  if (code == SQLITE_OK)
    return {};
  return Err{failure()};
}

DbResult<void> Statement::bind(int index, std::int64_t value) {
  return checked(sqlite3_bind_int64(stmt_, index, value));
}

DbResult<void> Statement::bind(int index, double value) {
  return checked(sqlite3_bind_double(stmt_, index, value));
}

DbResult<void> Statement::bind(int index, std::string_view value) {
  return checked(
      sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

DbResult<void> Statement::bind(int index, BorrowedText value) {
  return checked(sqlite3_bind_text64(stmt_, index, value.text.data(), value.text.size(),
                                     SQLITE_STATIC, SQLITE_UTF8));
}

DbResult<void> Statement::bind(int index, Blob value) {
  return checked(
      sqlite3_bind_blob64(stmt_, index, value.bytes.data(), value.bytes.size(), SQLITE_TRANSIENT));
}

DbResult<void> Statement::bind(int index, std::nullopt_t) {
  return checked(sqlite3_bind_null(stmt_, index));
}

// A connection that may only read the log's index cannot make it, and the
// engine does not wait for the process that makes it as it waits for a lock:
// the read fails before it has begun, and begins again here. A statement
// that has given rows is not begun again, or they would come twice.
int Statement::step_once_the_index_is_made(int code) {
  if (code == SQLITE_ROW || code == SQLITE_DONE || gave_rows_)
    return code;
  const auto give_up = Connection::Clock::now() + owner_->busy_timeout_;
  while (owner_->last_failure() == EngineFailure::IndexBeingMade &&
         Connection::Clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    sqlite3_reset(stmt_);
    code = sqlite3_step(stmt_);
    if (code == SQLITE_ROW || code == SQLITE_DONE)
      break;
  }
  return code;
}

DbResult<bool> Statement::step() {
  const int code = step_once_the_index_is_made(sqlite3_step(stmt_));
  gave_rows_ = code == SQLITE_ROW;
  if (code == SQLITE_ROW)
    return true;
  if (code == SQLITE_DONE)
    return false;
  return Err{failure()};
}

void Statement::reset() {
  sqlite3_reset(stmt_);
  gave_rows_ = false;
}

DbResult<void> Statement::run() {
  while (TRY(step())) {
  }
  return {};
}

// ---- Connection ----

Connection::Connection(sqlite3* db, std::string path, FileAccess access,
                       std::unique_ptr<FileChangeWatch> writes)
    : db_(db),
      path_(std::move(path)),
      access_(access),
      writes_(std::move(writes)),
      opened_at_(Clock::now()) {}

Connection::~Connection() {
  for (auto& cached : lru_)
    sqlite3_finalize(cached.stmt);
  sqlite3_close_v2(db_);
}

namespace {

// The file as a URI that opens it unchanging. Only '%', '?' and '#' have a
// meaning of their own in the path of a URI; every other byte stands as it
// is, so the URI names exactly the file the path names.
std::string unchanging_uri(const std::string& path) {
  std::error_code ignored;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
  std::string uri = "file://";
  for (const char c : absolute.empty() ? path : absolute.string()) {
    if (c != '%' && c != '?' && c != '#') {
      uri += c;
      continue;
    }
    char escaped[4];
    std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
    uri += escaped;
  }
  return uri + "?immutable=1";
}

}  // namespace

DbResult<std::unique_ptr<Connection>> Connection::open(const std::string& path, FileAccess access) {
  // The engine reads the path up to its first NUL; a path holding one would
  // name another file than the caller's.
  if (path.find('\0') != std::string::npos) {
    return Err{DbError{"invalid database path: it contains a NUL character"}};
  }
  sqlite3* db = nullptr;
  // Each connection is used by one thread at a time (the pool lends it out
  // whole), so the engine's per-connection mutex is not needed.
  int code = SQLITE_OK;
  std::unique_ptr<FileChangeWatch> writes;
  if (access != FileAccess::ReadWrite) {
    // Made before the first page is read, so that no write met by a read of
    // this connection ends unseen before the watch begins.
    writes = std::make_unique<FileChangeWatch>(path);
    code = sqlite3_open_v2(unchanging_uri(path).c_str(), &db,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                           remembering_vfs());
  } else {
    code =
        sqlite3_open_v2(path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  }
  if (code != SQLITE_OK) {
    DbError error{failure_text(db, code, path)};
    sqlite3_close_v2(db);
    return Err{std::move(error)};
  }
  return std::unique_ptr<Connection>(new Connection(db, path, access, std::move(writes)));
}

DbError Connection::failure() const {
  return DbError{failure_text(last_failure(), db_, path_)};
}

DbResult<void> Connection::execute_batch(const std::string& sql) {
  const int code = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
  if (code == SQLITE_OK)
    return {};
  return Err{failure()};
}

DbResult<Statement> Connection::prepare(std::string_view sql) {
  std::string key{sql};
  if (auto found = by_sql_.find(key); found != by_sql_.end()) {
    sqlite3_stmt* stmt = found->second->stmt;
    lru_.erase(found->second);
    by_sql_.erase(found);
    return Statement{*this, std::move(key), stmt};
  }
  sqlite3_stmt* stmt = nullptr;
  const int code = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  if (code != SQLITE_OK)
    return Err{failure()};
  return Statement{*this, std::move(key), stmt};
}

void Connection::give_back(std::string sql, sqlite3_stmt* stmt) {
  if (by_sql_.contains(sql)) {
    sqlite3_finalize(stmt);
    return;
  }
  lru_.push_front(CachedStatement{sql, stmt});
  by_sql_.emplace(std::move(sql), lru_.begin());
  if (lru_.size() <= kStatementCacheCapacity)
    return;
  by_sql_.erase(lru_.back().sql);
  sqlite3_finalize(lru_.back().stmt);
  lru_.pop_back();
}

void Connection::set_busy_timeout(std::chrono::milliseconds timeout) {
  busy_timeout_ = timeout;
  sqlite3_busy_timeout(db_, static_cast<int>(timeout.count()));
}

std::int64_t Connection::last_insert_rowid() const {
  return sqlite3_last_insert_rowid(db_);
}

bool Connection::in_autocommit() const {
  return sqlite3_get_autocommit(db_) != 0;
}

bool Connection::read_only() const {
  return sqlite3_db_readonly(db_, "main") == 1;
}

bool Connection::met_a_write() const {
  return writes_ && writes_->saw_a_write([this] { return !reads_still_hold(db_); });
}

EngineFailure Connection::last_failure() const {
  const EngineFailure failure = classify_failure(db_);
  if (access_ == FileAccess::ReadWrite)
    return failure;
  // Without locks, nothing keeps a process with more rights from writing the
  // file during the read; whole pages of two states then fit neither. Where
  // nothing can write the file, its pages are damaged, and reading it again
  // would not help.
  if (failure == EngineFailure::Malformed)
    return on_read_only_medium(path_) ? failure : EngineFailure::ChangedWhileRead;
  // Pages of two states that the engine takes for whole lead it astray in
  // other ways too, such as to a table that one of them lacks.
  if (failure == EngineFailure::Other && met_a_write())
    return EngineFailure::ChangedWhileRead;
  if (failure == EngineFailure::WriteRefused && access_ == FileAccess::UnchangingOnFullDisk)
    return EngineFailure::DiskFull;
  return failure;
}

}  // namespace marrowin
