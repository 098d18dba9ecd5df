// A layer between the engine and the file system that remembers what each
// read of a database file found, so that a connection which reads the file
// as it stands, without locks, can tell afterwards whether the file still
// holds it. A write shows so as soon as its bytes are in place, however the
// file system keeps times and before the system's notice of it comes.
//
//   sqlite3_open_v2(uri, &db, SQLITE_OPEN_READONLY, remembering_vfs());
//   ... read ...
//   if (!reads_still_hold(db)) ...  // the file changed since it was read
#pragma once

struct sqlite3;

namespace marrowin {

// The layer's name, for sqlite3_open_v2; the first call registers it.
const char* remembering_vfs();

// Whether what the connection read of its main file through the layer is
// what the file holds: no part read twice found two things, and every part
// read holds now what the read found (it reads them again), or did when
// this was last asked, with no read since.
bool reads_still_hold(sqlite3* db);

}  // namespace marrowin
