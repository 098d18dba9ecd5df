#include "core/db/engine_errors.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <system_error>

namespace marrowin {
namespace {

// The engine records the system's error number only for failures of the
// file system; for any other failure it still holds an earlier one.
int system_error_of(sqlite3* db) {
  const int primary = sqlite3_errcode(db);
  if (primary != SQLITE_IOERR && primary != SQLITE_CANTOPEN)
    return 0;
  return sqlite3_system_errno(db);
}

std::string describe_errno(int number) {
  switch (number) {
    case EACCES:
    case EPERM:
      return "permission denied";
    case EROFS:
      return "read-only file system";
    default: {
      std::string text = std::generic_category().message(number);
      if (!text.empty())
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
      return text;
    }
  }
}

bool on_read_only_file_system(const std::filesystem::path& folder) {
  struct statvfs space {};
  return ::statvfs(folder.c_str(), &space) == 0 && (space.f_flag & ST_RDONLY) != 0;
}

// Why the file, or the log or index beside it, could not be opened. The
// engine, refused a file to read and write, tries once more to open it for
// reading only; when there is no file that second try fails for want of one,
// and the first try's reason (the folder takes no new file) is lost. The
// folder is then asked for it, without creating anything.
std::string cannot_open_cause(const std::filesystem::path& database, int system_error) {
  std::error_code ignored;
  if (std::filesystem::is_directory(database, ignored))
    return "it is a folder, not a file";
  const int refusal = new_file_refusal(database);
  if (refusal == EROFS || ((system_error == ENOENT || system_error == 0) && refusal != 0))
    system_error = refusal;
  if (system_error == 0)
    return "";
  return describe_errno(system_error);
}

}  // namespace

std::filesystem::path database_folder(const std::filesystem::path& database) {
  return database.has_parent_path() ? database.parent_path() : std::filesystem::path{"."};
}

int new_file_refusal(const std::filesystem::path& database) {
  const std::filesystem::path folder = database_folder(database);
  if (on_read_only_file_system(folder))
    return EROFS;
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    return errno;
  return 0;
}

EngineFailure classify_failure(sqlite3* db) {
  const int extended = sqlite3_extended_errcode(db);
  const int primary = extended & 0xff;
  if (primary == SQLITE_BUSY)
    return EngineFailure::Busy;
  if (primary == SQLITE_FULL || system_error_of(db) == ENOSPC)
    return EngineFailure::DiskFull;
  // The engine reports a log it may not create in the folder as a write to a
  // read-only database, though the file itself may be writable.
  if (primary == SQLITE_CANTOPEN || extended == SQLITE_READONLY_DIRECTORY)
    return EngineFailure::CannotOpen;
  if (extended == SQLITE_READONLY_RECOVERY || extended == SQLITE_READONLY_CANTINIT)
    return EngineFailure::IndexBeingMade;
  if (extended == SQLITE_READONLY)
    return EngineFailure::WriteRefused;
  if (primary == SQLITE_CORRUPT)
    return EngineFailure::Malformed;
  return EngineFailure::Other;
}

std::string failure_text(sqlite3* db, int code, const std::filesystem::path& database) {
  if (db == nullptr)
    return "error returned from database: (code: " + std::to_string(code) + ") " +
           sqlite3_errstr(code);
  return failure_text(classify_failure(db), db, database);
}

std::string changed_while_read(const std::filesystem::path& database) {
  return "the database file " + database.string() + " changed while it was read; try again";
}

std::string failure_text(EngineFailure kind, sqlite3* db, const std::filesystem::path& database) {
  switch (kind) {
    case EngineFailure::DiskFull:
      return "the disk holding " + database_folder(database).string() +
             " is full; free some space and try again";
    case EngineFailure::CannotOpen: {
      std::string text = "unable to open database file " + database.string();
      const std::string cause = cannot_open_cause(database, system_error_of(db));
      return cause.empty() ? text : text + ": " + cause;
    }
    case EngineFailure::WriteRefused:
      return "the database file " + database.string() +
             " can only be read, so the change was not saved";
    case EngineFailure::ChangedWhileRead:
      return changed_while_read(database);
    case EngineFailure::Busy:
    case EngineFailure::IndexBeingMade:
    case EngineFailure::Malformed:
    case EngineFailure::Other:
      break;
  }
  return "error returned from database: (code: " + std::to_string(sqlite3_extended_errcode(db)) +
         ") " + sqlite3_errmsg(db);
}

}  // namespace marrowin
