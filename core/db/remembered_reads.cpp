#include "core/db/remembered_reads.h"

#include <sqlite3.h>
#include <xxhash.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace marrowin {
namespace {

// What one read of a part of the file found.
struct Found {
  int result;
  XXH64_hash_t digest;
};

struct Remembered {
  // By offset and length; a later read of the same part keeps the first
  // finding.
  std::map<std::pair<sqlite3_int64, int>, Found> reads;
  bool found_two_things = false;
  // Reads so far, and how many the file last held: with none since, what
  // was read then still holds, whatever the file holds now.
  std::uint64_t made = 0;
  std::uint64_t held = 0;
};

// The file the engine sees: the default layer's file follows it in the
// same allocation.
struct RememberingFile {
  sqlite3_file base;
  sqlite3_file* real;
  // For the main database file alone; the others are read as they are.
  Remembered* remembered;
};

constexpr std::size_t kRealFileOffset = (sizeof(RememberingFile) + alignof(std::max_align_t) - 1) /
                                        alignof(std::max_align_t) * alignof(std::max_align_t);

sqlite3_file* real_of(sqlite3_file* file) {
  return reinterpret_cast<RememberingFile*>(file)->real;
}

XXH64_hash_t digest_of(const void* bytes, int amount) {
  return XXH3_64bits(bytes, static_cast<std::size_t>(amount));
}

// Reads a part of the file as the default layer does; a short read leaves
// the rest zeroed, as the engine expects.
Found read_real(sqlite3_file* real, void* into, int amount, sqlite3_int64 offset) {
  const int result = real->pMethods->xRead(real, into, amount, offset);
  return Found{result, digest_of(into, amount)};
}

int remembering_read(sqlite3_file* file, void* into, int amount, sqlite3_int64 offset) {
  auto* mine = reinterpret_cast<RememberingFile*>(file);
  const Found found = read_real(mine->real, into, amount, offset);
  Remembered* remembered = mine->remembered;
  if (remembered && (found.result == SQLITE_OK || found.result == SQLITE_IOERR_SHORT_READ)) {
    ++remembered->made;
    const auto [kept, first] = remembered->reads.try_emplace({offset, amount}, found);
    if (!first && (kept->second.result != found.result || kept->second.digest != found.digest))
      remembered->found_two_things = true;
  }
  return found.result;
}

int remembering_close(sqlite3_file* file) {
  auto* mine = reinterpret_cast<RememberingFile*>(file);
  delete mine->remembered;
  mine->remembered = nullptr;
  return mine->real->pMethods->xClose(mine->real);
}

// Every part is read through the layer, never through a mapping of the
// file that it could not remember.
int no_mapping(sqlite3_file*, sqlite3_int64, int, void** mapped) {
  *mapped = nullptr;
  return SQLITE_OK;
}

int nothing_mapped(sqlite3_file*, sqlite3_int64, void*) {
  return SQLITE_OK;
}

template <class Member>
struct MemberOf;
template <class Type, class Class>
struct MemberOf<Type Class::*> {
  using type = Type;
};

template <auto Method, class = typename MemberOf<decltype(Method)>::type>
struct Forward;
template <auto Method, class Result, class... Args>
struct Forward<Method, Result (*)(sqlite3_file*, Args...)> {
  static Result to_real(sqlite3_file* file, Args... args) {
    sqlite3_file* real = real_of(file);
    return (real->pMethods->*Method)(real, args...);
  }
};

template <auto Method>
void forward(sqlite3_io_methods& mine, const sqlite3_io_methods& real) {
  mine.*Method = real.*Method ? &Forward<Method>::to_real : nullptr;
}

// The layer's methods for files whose default methods are `real`: the same
// methods, save where the layer reads, closes and maps.
sqlite3_io_methods remembering_methods(const sqlite3_io_methods& real) {
  sqlite3_io_methods mine{};
  mine.iVersion = real.iVersion;
  mine.xClose = remembering_close;
  mine.xRead = remembering_read;
  forward<&sqlite3_io_methods::xWrite>(mine, real);
  forward<&sqlite3_io_methods::xTruncate>(mine, real);
  forward<&sqlite3_io_methods::xSync>(mine, real);
  forward<&sqlite3_io_methods::xFileSize>(mine, real);
  forward<&sqlite3_io_methods::xLock>(mine, real);
  forward<&sqlite3_io_methods::xUnlock>(mine, real);
  forward<&sqlite3_io_methods::xCheckReservedLock>(mine, real);
  forward<&sqlite3_io_methods::xFileControl>(mine, real);
  forward<&sqlite3_io_methods::xSectorSize>(mine, real);
  forward<&sqlite3_io_methods::xDeviceCharacteristics>(mine, real);
  if (real.iVersion >= 2) {
    forward<&sqlite3_io_methods::xShmMap>(mine, real);
    forward<&sqlite3_io_methods::xShmLock>(mine, real);
    forward<&sqlite3_io_methods::xShmBarrier>(mine, real);
    forward<&sqlite3_io_methods::xShmUnmap>(mine, real);
  }
  if (real.iVersion >= 3) {
    mine.xFetch = no_mapping;
    mine.xUnfetch = nothing_mapped;
  }
  return mine;
}

// The default layer gives files of different kinds different methods (with
// locks or without), so the layer keeps a set of its own for each.
const sqlite3_io_methods* methods_for(const sqlite3_io_methods* real) {
  static std::mutex mutex;
  static std::map<const sqlite3_io_methods*, std::unique_ptr<sqlite3_io_methods>> made;
  std::lock_guard lock{mutex};
  auto& mine = made[real];
  if (!mine)
    mine = std::make_unique<sqlite3_io_methods>(remembering_methods(*real));
  return mine.get();
}

// The layer the engine would use without this one.
sqlite3_vfs* default_vfs = nullptr;

int remembering_open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags,
                     int* out_flags) {
  auto* mine = reinterpret_cast<RememberingFile*>(file);
  mine->base.pMethods = nullptr;
  mine->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kRealFileOffset);
  mine->remembered = nullptr;
  const int result = default_vfs->xOpen(default_vfs, name, mine->real, flags, out_flags);
  // The engine closes a file whose methods are set, even where it failed.
  if (!mine->real->pMethods)
    return result;
  if (flags & SQLITE_OPEN_MAIN_DB)
    mine->remembered = new Remembered;
  mine->base.pMethods = methods_for(mine->real->pMethods);
  return result;
}

// Everything but opening a file is the default layer's own; its methods
// read nothing of the layer they are given but what the copy keeps.
sqlite3_vfs* make_layer() {
  default_vfs = sqlite3_vfs_find(nullptr);
  static sqlite3_vfs layer = *default_vfs;
  layer.zName = "marrowin-remembering";
  layer.szOsFile = static_cast<int>(kRealFileOffset) + default_vfs->szOsFile;
  layer.pNext = nullptr;
  layer.xOpen = remembering_open;
  sqlite3_vfs_register(&layer, /*makeDflt=*/0);
  return &layer;
}

}  // namespace

const char* remembering_vfs() {
  static sqlite3_vfs* const layer = make_layer();
  return layer->zName;
}

bool reads_still_hold(sqlite3* db) {
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
      !file->pMethods || file->pMethods->xRead != remembering_read)
    return true;
  auto* mine = reinterpret_cast<RememberingFile*>(file);
  Remembered* remembered = mine->remembered;
  if (!remembered)
    return true;
  if (remembered->found_two_things)
    return false;
  if (remembered->held == remembered->made)
    return true;
  std::vector<char> bytes;
  for (const auto& [part, found] : remembered->reads) {
    const auto& [offset, amount] = part;
    bytes.resize(static_cast<std::size_t>(amount));
    const Found now = read_real(mine->real, bytes.data(), amount, offset);
    if (now.result != found.result || now.digest != found.digest)
      return false;
  }
  remembered->held = remembered->made;
  return true;
}

}  // namespace marrowin
