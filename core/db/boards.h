// The followed job boards and saved searches (table `board`), one statement
// per operation.
//
//   std::int64_t id = TRY(upsert_board(pool, "greenhouse", "acme", "Acme"));
//   TRY(record_board_run(pool, id, 12, std::nullopt));
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/db/db_error.h"
#include "core/db/pool.h"
#include "core/records/board.h"

namespace marrowin {

// Every board, enabled or not, by company name without regard to ASCII case.
DbResult<std::vector<BoardRow>> list_board_rows(const DbPool& pool);

// Adds the board, or for a provider and slug already followed, renames it and
// enables it again; gives the row's id either way.
DbResult<std::int64_t> upsert_board(const DbPool& pool, std::string_view provider,
                                    std::string_view slug, std::string_view company);

// The next three change nothing, and report nothing, for an unknown id.
DbResult<void> update_board_enabled(const DbPool& pool, std::int64_t id, bool enabled);
DbResult<void> delete_board(const DbPool& pool, std::int64_t id);
// Records a finished fetch at the current time: a count keeps the count of the
// last successful fetch when none is given; the error is always overwritten.
DbResult<void> record_board_run(const DbPool& pool, std::int64_t id,
                                std::optional<std::int64_t> count,
                                const std::optional<std::string>& error);

}  // namespace marrowin
