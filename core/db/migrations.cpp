#include "core/db/migrations.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "core/base/digest.h"
#include "core/db/look_before_writing.h"
#include "core/db/transaction.h"

namespace marrowin {
namespace {

constexpr std::string_view kCreateBookkeeping =
    "CREATE TABLE IF NOT EXISTS schema_migrations (\n"
    "    version BIGINT PRIMARY KEY,\n"
    "    description TEXT NOT NULL,\n"
    "    installed_on TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,\n"
    "    success BOOLEAN NOT NULL,\n"
    "    checksum BLOB NOT NULL,\n"
    "    execution_time BIGINT NOT NULL\n"
    ")";

// The runner's refusals and failures, each naming the version concerned.
DbError partially_applied(std::int64_t version) {
  return {"migration " + std::to_string(version) +
          " is partially applied; fix and remove row from `schema_migrations` table"};
}
DbError missing_migration(std::int64_t version) {
  return {"migration " + std::to_string(version) +
          " was previously applied but is missing in the resolved migrations"};
}
DbError modified_migration(std::int64_t version) {
  return {"migration " + std::to_string(version) + " was previously applied but has been modified"};
}
DbError migration_failed(std::int64_t version, const DbError& cause) {
  return {"while executing migration " + std::to_string(version) + ": " + cause.message};
}
DbError bookkeeping_failed(const DbError& cause) {
  return {"while executing migrations: " + cause.message};
}

// Wraps the error of a bookkeeping step in the runner's context.
template <class T>
DbResult<T> bookkeeping(DbResult<T> result) {
  if (!result)
    return Err{bookkeeping_failed(result.error())};
  return result;
}

DbResult<void> create_bookkeeping_table(Connection& conn) {
  auto stmt = TRY(conn.prepare(kCreateBookkeeping));
  return stmt.run();
}

DbResult<std::optional<std::int64_t>> first_failed_version(Connection& conn) {
  auto stmt = TRY(conn.prepare(
      "SELECT version FROM schema_migrations WHERE success = false ORDER BY version LIMIT 1"));
  if (!TRY(stmt.step()))
    return std::optional<std::int64_t>{};
  Row row = stmt.row();
  const std::int64_t version = row.int64("version");
  TRY(row.check());
  return std::optional{version};
}

// Stored checksums by version.
DbResult<std::map<std::int64_t, std::string>> applied_checksums(Connection& conn) {
  auto stmt = TRY(conn.prepare("SELECT version, checksum FROM schema_migrations ORDER BY version"));
  std::map<std::int64_t, std::string> applied;
  while (TRY(stmt.step())) {
    Row row = stmt.row();
    const std::int64_t version = row.int64("version");
    std::string checksum = row.blob("checksum");
    TRY(row.check());
    applied.emplace(version, std::move(checksum));
  }
  return applied;
}

// A text of the program's own has its checksum written beside it; any other
// text, such as a test's, is digested now.
MigrationChecksum checksum_of(const Migration& migration) {
  const auto program = program_migrations();
  const auto written = program_migration_checksums();
  for (std::size_t i = 0; i < program.size(); ++i) {
    if (program[i].sql == migration.sql)
      return written[i];
  }
  return migration_checksum(migration.sql);
}

bool same_checksum(const std::string& stored, const MigrationChecksum& expected) {
  return std::ranges::equal(
      stored, expected, [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; });
}

// What the bookkeeping table holds: whether there is one, the first
// version a failed run left half applied, and the stored checksums.
struct Bookkeeping {
  bool exists = false;
  std::optional<std::int64_t> first_failed;
  std::map<std::int64_t, std::string> applied;

  bool operator==(const Bookkeeping&) const = default;
};

DbResult<Bookkeeping> read_bookkeeping(Connection& conn) {
  Bookkeeping found;
  found.exists = TRY(has_bookkeeping_table(conn));
  if (!found.exists)
    return found;
  found.first_failed = TRY(first_failed_version(conn));
  found.applied = TRY(applied_checksums(conn));
  return found;
}

// The first migration in version order that is not applied, after checking
// the checksums of those before it; none when all are applied.
DbResult<const Migration*> next_to_apply(const std::map<std::int64_t, std::string>& applied,
                                         std::span<const Migration> migrations) {
  for (const Migration& migration : migrations) {
    const auto stored = applied.find(migration.version);
    if (stored == applied.end())
      return &migration;
    if (!same_checksum(stored->second, checksum_of(migration))) {
      return Err{modified_migration(migration.version)};
    }
  }
  return nullptr;
}

// The next migration to apply, or none when the database is up to date;
// refuses a database whose bookkeeping the program cannot continue: a
// half-applied migration, or a version the program does not know.
DbResult<const Migration*> next_needed(const Bookkeeping& found,
                                       std::span<const Migration> migrations) {
  if (found.first_failed)
    return Err{partially_applied(*found.first_failed)};
  for (const auto& stored : found.applied) {
    const std::int64_t version = stored.first;
    const bool known = std::ranges::any_of(
        migrations, [version](const Migration& m) { return m.version == version; });
    if (!known)
      return Err{missing_migration(version)};
  }
  return next_to_apply(found.applied, migrations);
}

// Runs one migration and its bookkeeping row inside the transaction that
// found it missing, then records how long that took.
DbResult<void> apply_one(Connection& conn, Transaction tx, const Migration& migration,
                         std::chrono::steady_clock::time_point started) {
  if (auto applied = conn.execute_batch(std::string{migration.sql}); !applied) {
    return Err{migration_failed(migration.version, applied.error())};
  }
  const MigrationChecksum checksum = checksum_of(migration);
  {
    auto insert = TRY(bookkeeping(conn.prepare(
        "INSERT INTO schema_migrations (version, description, success, checksum, execution_time) "
        "VALUES (?, ?, ?, ?, -1)")));
    TRY(bookkeeping(
        insert.bind_all(migration.version, migration.description, true, Blob{checksum})));
    TRY(bookkeeping(insert.run()));
  }
  TRY(bookkeeping(tx.commit()));

  const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::steady_clock::now() - started);
  auto update = TRY(bookkeeping(
      conn.prepare("UPDATE schema_migrations SET execution_time = ? WHERE version = ?")));
  TRY(bookkeeping(update.bind_all(static_cast<std::int64_t>(elapsed.count()), migration.version)));
  return bookkeeping(update.run());
}

}  // namespace

DbResult<bool> has_bookkeeping_table(Connection& conn) {
  auto stmt = TRY(conn.prepare(
      "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'schema_migrations'"));
  return stmt.step();
}

MigrationChecksum migration_checksum(std::string_view sql) {
  return sha384_digest(sql);
}

DbResult<void> apply_migrations(const DbPool& pool) {
  return apply_migrations(pool, program_migrations());
}

DbResult<void> apply_migrations(const DbPool& pool, std::span<const Migration> migrations) {
  // A database that is up to date is only read. Every start therefore opens
  // it while another process holds the write lock, and opens a file that may
  // only be read.
  const auto asks_for_action = [migrations](const Bookkeeping& found) {
    const auto next = next_needed(found, migrations);
    return !next || *next != nullptr;
  };
  const Bookkeeping found = TRY(bookkeeping(look_before_writing<Bookkeeping>(
      pool, {"schema_migrations"}, read_bookkeeping, asks_for_action)));
  if (TRY(next_needed(found, migrations)) == nullptr)
    return {};
  auto conn = TRY(bookkeeping(pool.acquire()));
  TRY(bookkeeping(create_bookkeeping_table(*conn)));

  // Each round holds the write lock from reading the bookkeeping table until
  // one migration is committed. Processes that open a new file at the same
  // moment therefore take turns, and each sees what the others applied.
  for (;;) {
    const auto started = std::chrono::steady_clock::now();
    auto tx = TRY(bookkeeping(Transaction::begin(*conn)));
    const Migration* next = TRY(next_needed(TRY(bookkeeping(read_bookkeeping(*conn))), migrations));
    if (next == nullptr)
      return bookkeeping(tx.commit());
    TRY(apply_one(*conn, std::move(tx), *next, started));
  }
}

}  // namespace marrowin
