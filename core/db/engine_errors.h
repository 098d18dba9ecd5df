// What the engine's failures mean and how the user reads them.
//
// Most failures read as the engine reports them, with its code:
// "error returned from database: (code: 2067) UNIQUE constraint failed: ...".
// The failures a user can do something about say what, naming the file or
// its folder:
//
//   the disk holding /home/u/.local/share/app.marrowin.desktop is full; free some space and try
//   again
//   unable to open database file /srv/marrowin.db: permission denied
//   the database file /srv/marrowin.db can only be read, so the change was not saved
//   the database file /srv/marrowin.db changed while it was read; try again
//
//   if (classify_failure(db) == EngineFailure::DiskFull) ...
//   return Err{DbError{failure_text(db, code, path)}};
#pragma once

#include <filesystem>
#include <string>

struct sqlite3;

namespace marrowin {

enum class EngineFailure {
  Other,
  // Another connection holds the lock the call needed.
  Busy,
  // The file system had no room for the database, its log or its
  // shared-memory index.
  DiskFull,
  // The file, or a file beside it that the engine needs, could not be opened
  // or created.
  CannotOpen,
  // Another process is making the write-ahead log's index, which this
  // connection may only read, not make: it is whole once that process is
  // done.
  IndexBeingMade,
  // A write to a database that this connection may only read.
  WriteRefused,
  // The file's pages do not fit together.
  Malformed,
  // A file read as it stands, without locks, looked malformed where another
  // process can write it: it was written during the read, and read again it
  // is whole.
  ChangedWhileRead,
};

// The folder that holds the database file.
std::filesystem::path database_folder(const std::filesystem::path& database);

// Why no new file can be made beside the database, as the system's error
// number (EROFS on a read-only file system, EACCES without the right to
// write in the folder); 0 when one can.
int new_file_refusal(const std::filesystem::path& database);

// The kind of the last failure on `db`.
EngineFailure classify_failure(sqlite3* db);

// The sentence for the last failure on `db`, the database at `database`.
// `code` stands in when there is no handle at all.
std::string failure_text(sqlite3* db, int code, const std::filesystem::path& database);

// The sentence for a read of `database`, as it stands, that met a write of
// another process.
std::string changed_while_read(const std::filesystem::path& database);

// The same for a failure that the connection on `db` reads as `kind`.
std::string failure_text(EngineFailure kind, sqlite3* db, const std::filesystem::path& database);

}  // namespace marrowin
