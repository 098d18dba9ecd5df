// Opening one connection of the pool, with its settings, and a stand-in for
// a file that the other processes' way of sharing it cannot reach.
//
// Connections share the file through the write-ahead log and its index, a
// shared-memory file beside the database. Two states of the disk leave no
// room for that index, and for each a stand-in connection still reads:
//
// - The disk is full. With no log beside it, the file alone holds every
//   change and no change fits: the stand-in reads the file as it stands,
//   without locks, so readers in any number of processes never wait for one
//   another, and every change is refused for want of space. A log that
//   holds changes needs an index, which the stand-in then keeps in its own
//   memory; that needs the file to itself: it holds the file locked while it
//   is open, so it serves one loan and is closed, and other processes wait
//   for it no longer than for any writer.
// - The folder takes no new file (a read-only file system, or a folder
//   without the right to write), so no process that lacks the same rights
//   can write the file either. With no log beside it, the file alone holds
//   every change, and the stand-in reads it as it stands, without locks;
//   every change is refused.
//
// A file that can only be read, in a folder that takes new files, is read
// through a shared connection that the engine opened to read only, in the
// journal mode the file was left in; it too serves one loan and is closed.
// The log and index it makes take the file's rights, and get back the right
// to write when the file does.
//
// A process that may only read the folder, the file and its index (one run
// by a user who has the right to read alone) cannot make the index either:
// while the owner's processes make it or remove it, as they open and close
// the file, its shared connection is tried again a few milliseconds apart,
// for as long as the busy time-out allows.
//
// Each new loan tries a shared connection first, so the pool is back to
// normal at the first loan after space is freed or the file or folder is
// writable.
//
//   auto opened = TRY(open_pool_connection(path, std::chrono::seconds{5}));
//   if (opened.reuse == Reuse::CloseAfterLoan) ...
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "core/db/db_error.h"
#include "core/db/sqlite.h"

namespace marrowin {

enum class Reuse {
  // Shares the file with every other connection: kept for later loans.
  Keep,
  // A stand-in: closed as soon as its loan ends.
  CloseAfterLoan,
};

struct OpenedConnection {
  std::unique_ptr<Connection> connection;
  Reuse reuse = Reuse::Keep;
};

// Opens a connection with the busy time-out, journal mode WAL (where the
// file may be written) and foreign keys ON, and reads the schema through it
// to prove that it reaches the file.
DbResult<OpenedConnection> open_pool_connection(const std::string& path,
                                                std::chrono::milliseconds busy_timeout);

}  // namespace marrowin
