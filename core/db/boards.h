// The followed job boards and saved searches (table `board`), and the record
// of their last fetch.
//
//   std::int64_t id = TRY(upsert_board(pool, "greenhouse", "acme", "Acme"));
//   TRY(record_board_run(pool, id, BoardRun{.fetch_started_at = started, .count = 12}));
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/time.h"
#include "core/db/db_error.h"
#include "core/db/pool.h"
#include "core/db/sqlite.h"
#include "core/records/board.h"

namespace marrowin {

// Every board, enabled or not, by company name without regard to ASCII case.
DbResult<std::vector<BoardRow>> list_board_rows(const DbPool& pool);

// Adds the board, or for a provider and slug already followed, renames it and
// enables it again; gives the row's id either way.
DbResult<std::int64_t> upsert_board(const DbPool& pool, std::string_view provider,
                                    std::string_view slug, std::string_view company);

// These and the recording of a run change nothing, and report nothing, for
// an unknown id.
DbResult<void> update_board_enabled(const DbPool& pool, std::int64_t id, bool enabled);
DbResult<void> delete_board(const DbPool& pool, std::int64_t id);

// A finished fetch of one board: when it began, and either the count of the
// postings it found or the message of its failure.
struct BoardRun {
  Timestamp fetch_started_at;
  std::optional<std::int64_t> count;
  std::optional<std::string> error;
};

enum class RunRecord {
  Recorded,
  // The board holds a run whose fetch began no earlier, and keeps it (see
  // record_board_run for the one exception).
  Superseded,
};

// Records a run: `last_run_at` becomes the time its fetch began; a count
// keeps the count of the last successful fetch when none is given; the error
// is always overwritten.
//
// Scans of one board may overlap (the window's and a timer's) and finish in
// either order, so `last_run_at` orders them: a run whose fetch began no
// later than the one recorded changes nothing, whichever process recorded
// that. A success is the exception: a recorded failure never holds it off,
// for a failed fetch has no answer to keep, and dropping the success would
// lose its postings; `last_run_at` then becomes the success's own start, the
// time of the run the board shows. A recorded time still to come proves
// nothing, for the clock has been set back since, and is overwritten. The
// check and the change happen on `conn` inside the caller's write
// transaction, so that no other writer comes between them and what the
// caller stores with the run is stored only with it.
DbResult<RunRecord> record_board_run(Connection& conn, std::int64_t id, const BoardRun& run);
// The same in a transaction of its own.
DbResult<RunRecord> record_board_run(const DbPool& pool, std::int64_t id, const BoardRun& run);

}  // namespace marrowin
