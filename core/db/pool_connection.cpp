#include "core/db/pool_connection.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <thread>

#include "core/base/private_files.h"

namespace marrowin {
namespace {

enum class StandIn { None, OwnIndex, Unchanging, UnchangingOnFullDisk };

// Switching a file to write-ahead logging needs it to itself for a moment.
// While other processes open the same new file, the engine answers "database
// is locked" at once instead of calling the busy handler (waiting there could
// deadlock), so the switch is tried again, a few milliseconds apart, for as
// long as the busy time-out allows.
DbResult<void> switch_to_wal(Connection& connection, std::chrono::milliseconds patience) {
  const auto give_up = std::chrono::steady_clock::now() + patience;
  while (true) {
    auto switched = connection.execute_batch("PRAGMA journal_mode = WAL");
    if (switched || connection.last_failure() != EngineFailure::Busy ||
        std::chrono::steady_clock::now() >= give_up)
      return switched;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

DbResult<void> set_up(Connection& connection, StandIn stand_in,
                      std::chrono::milliseconds busy_timeout) {
  // The busy time-out comes first so that the settings below already wait
  // for a database that another connection holds locked.
  connection.set_busy_timeout(busy_timeout);
  // Only before the first access to the file does this keep the engine from
  // making the shared-memory index.
  if (stand_in == StandIn::OwnIndex)
    TRY(connection.execute_batch("PRAGMA locking_mode = EXCLUSIVE"));
  // An unchanging file is read in whatever mode it was left. So is a file in
  // a rollback journal that can only be read: switching it would change it.
  if (stand_in == StandIn::None || stand_in == StandIn::OwnIndex) {
    auto switched = switch_to_wal(connection, busy_timeout);
    if (!switched && connection.last_failure() != EngineFailure::WriteRefused)
      return switched;
  }
  TRY(connection.execute_batch("PRAGMA foreign_keys = ON"));
  // The settings above need not touch the file; a read of the schema does,
  // through the log's index, so a connection that cannot reach the file
  // fails here rather than in the first borrower's statement.
  return connection.execute_batch("SELECT count(*) FROM sqlite_master");
}

bool has_content(const std::string& file) {
  std::error_code missing;
  const auto size = std::filesystem::file_size(file, missing);
  return !missing && size > 0;
}

// A write-ahead log with content holds changes that the file lacks.
bool has_log(const std::string& path) {
  return has_content(path + "-wal");
}

bool may_write(const std::string& file) {
  return ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0;
}

// A connection to a file that can only be read makes the log and its index
// with the file's rights, and cannot remove them when it closes. Once the
// file may be written again, the two would still refuse every change, so
// their owner's right to write is given back to them as well; the rights
// they share with others stay as the file's owner gave them.
void give_side_files_the_right_to_write(const std::string& path) {
  if (!may_write(path))
    return;
  for (const char* suffix : {"-wal", "-shm"})
    give_owner_the_right_to_write(path + suffix);
}

StandIn stand_in_after(const Connection& failed) {
  switch (failed.last_failure()) {
    case EngineFailure::DiskFull:
      if (has_log(failed.path()))
        return StandIn::OwnIndex;
      // With no log beside it, the file alone holds every change, and no
      // change fits on the disk: the file is read as it stands, so that
      // readers in any number of processes never wait for one another. A new
      // file holds nothing to read, and there is no room to make it a
      // database.
      return has_content(failed.path()) ? StandIn::UnchangingOnFullDisk : StandIn::None;
    case EngineFailure::CannotOpen:
      // Neither the log nor its index can be made beside the file.
      if (new_file_refusal(failed.path()) != 0 && !has_log(failed.path()))
        return StandIn::Unchanging;
      return StandIn::None;
    default:
      return StandIn::None;
  }
}

FileAccess access_of(StandIn stand_in) {
  switch (stand_in) {
    case StandIn::Unchanging:
      return FileAccess::Unchanging;
    case StandIn::UnchangingOnFullDisk:
      return FileAccess::UnchangingOnFullDisk;
    case StandIn::None:
    case StandIn::OwnIndex:
      break;
  }
  return FileAccess::ReadWrite;
}

// A process that may only read the log's index can neither make it nor read
// the file without it. While another process makes the index or removes it,
// as the owner's processes do each time they open or close the file, a
// shared connection of such a process fails, and no stand-in can read the
// file: the changes the log holds need the index. A new connection, a moment
// later, finds the index whole, or gone with its log.
bool index_comes_or_goes(const Connection& failed) {
  switch (failed.last_failure()) {
    case EngineFailure::IndexBeingMade:
      return true;
    case EngineFailure::CannotOpen:
      // On a read-only file system, nothing comes or goes.
      return new_file_refusal(failed.path()) == EACCES;
    default:
      return false;
  }
}

}  // namespace

DbResult<OpenedConnection> open_pool_connection(const std::string& path,
                                                std::chrono::milliseconds busy_timeout) {
  give_side_files_the_right_to_write(path);
  const auto give_up = std::chrono::steady_clock::now() + busy_timeout;
  for (;;) {
    auto shared = TRY(Connection::open(path));
    auto ready = set_up(*shared, StandIn::None, busy_timeout);
    // The engine opens a file that can only be read to read it only, for the
    // connection's life: such a connection is not kept, so that the first
    // loan after the right to write is given back saves a change.
    if (ready) {
      const Reuse reuse = shared->read_only() ? Reuse::CloseAfterLoan : Reuse::Keep;
      return OpenedConnection{std::move(shared), reuse};
    }
    const StandIn stand_in = stand_in_after(*shared);
    const bool try_again = stand_in == StandIn::None && index_comes_or_goes(*shared) &&
                           std::chrono::steady_clock::now() < give_up;
    // Its locks go before the stand-in takes the file.
    shared.reset();
    if (try_again) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    if (stand_in == StandIn::None)
      return Err{std::move(ready).error()};
    auto alone = TRY(Connection::open(path, access_of(stand_in)));
    TRY(set_up(*alone, stand_in, busy_timeout));
    return OpenedConnection{std::move(alone), Reuse::CloseAfterLoan};
  }
}

}  // namespace marrowin
