#include "core/db/open.h"

#include <system_error>

#include "core/db/migrations.h"

namespace marrowin {

std::string describe(const OpenError& error) {
  if (!error.cause)
    return error.message;
  return error.message + ": " + *error.cause;
}

Result<DbPool, OpenError> open_database(const std::filesystem::path& path, PoolOptions options) {
  if (path.has_parent_path()) {
    std::error_code failure;
    std::filesystem::create_directories(path.parent_path(), failure);
    if (failure) {
      return Err{OpenError{"creating " + path.parent_path().string(), failure.message()}};
    }
  }

  DbPool pool{path.string(), options};
  // The first connection proves the settings: it creates the file and runs
  // the journal-mode and foreign-key settings, and goes back to the pool.
  if (auto first = pool.acquire(); !first) {
    return Err{OpenError{std::move(first).error().message, std::nullopt}};
  }
  if (auto migrated = apply_migrations(pool); !migrated) {
    return Err{OpenError{"running migrations", std::move(migrated).error().message}};
  }
  return pool;
}

}  // namespace marrowin
