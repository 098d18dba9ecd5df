#include "core/db/open.h"

#include <sys/statvfs.h>

#include <cstdint>
#include <system_error>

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

// Less free space than this on the database's file system is a full disk:
// the engine's shared-memory file alone takes 32 KiB.
constexpr std::uintmax_t kFullDiskBytes = std::uintmax_t{1} << 20;

bool disk_is_full(const std::filesystem::path& folder) {
  struct statvfs space {};
  // A file system without blocks, such as /proc, holds no files at all.
  if (::statvfs(folder.c_str(), &space) != 0 || space.f_blocks == 0)
    return false;
  return std::uintmax_t{space.f_bavail} * space.f_frsize < kFullDiskBytes;
}

// The pool with its first connection open and the schema up to date.
Result<DbPool, OpenError> open_pool(const std::filesystem::path& path, PoolOptions options) {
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
  auto opened = open_pool(path, options);
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  if (opened || !disk_is_full(folder))
    return opened;
  // The engine has no room to make its shared-memory file. A single
  // connection that keeps the file to itself needs none, and reads what the
  // file holds; writes then fail as the disk allows.
  options.max_connections = 1;
  options.locking = FileLocking::Exclusive;
  if (auto alone = open_pool(path, options))
    return alone;
  return Err{
      OpenError{"the disk holding " + folder.string() + " is full; free some space and try again",
                describe(opened.error())}};
}

}  // namespace marrowin
