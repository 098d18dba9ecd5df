#include "core/db/open.h"

#include "core/base/private_files.h"
#include "core/db/list_indexes.h"
#include "core/db/migrations.h"

namespace marrowin {
namespace {

// The engine creates the file, its write-ahead log and its shared-memory
// index with rights from the umask; only the owner may read them. Files the
// engine creates later take the rights of the database file.
void keep_private(const std::filesystem::path& database) {
  for (const char* suffix : {"", "-wal", "-shm"}) {
    auto file = database;
    file += suffix;
    (void)restrict_to_owner(file);
  }
}

}  // namespace

std::string describe(const OpenError& error) {
  if (!error.cause)
    return error.message;
  return error.message + ": " + *error.cause;
}

Result<DbPool, OpenError> open_database(const std::filesystem::path& path, PoolOptions options) {
  if (path.has_parent_path()) {
    if (auto failure = make_private_folder(path.parent_path())) {
      return Err{OpenError{"creating " + path.parent_path().string(), failure.message()}};
    }
  }
  DbPool pool{path.string(), options};
  // The first connection proves the settings: it creates the file and runs
  // the journal-mode and foreign-key settings, and goes back to the pool.
  if (auto first = pool.acquire(); !first) {
    return Err{OpenError{std::move(first).error().message, std::nullopt}};
  }
  keep_private(path);
  auto migrated = retire_list_migration(pool);
  if (migrated)
    migrated = apply_migrations(pool);
  if (!migrated)
    return Err{OpenError{"running migrations", std::move(migrated).error().message}};
  if (auto indexed = make_list_indexes(pool); !indexed) {
    return Err{OpenError{"making the job list's indexes", std::move(indexed).error().message}};
  }
  return pool;
}

}  // namespace marrowin
