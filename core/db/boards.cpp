#include "core/db/boards.h"

#include "core/base/time.h"
#include "core/db/execute.h"
#include "core/db/row_readers.h"

namespace marrowin {
namespace {

DbResult<BoardRow> decode_board_row(Row& row) {
  BoardRow board{
      .id = row.int64("id"),
      .provider = row.text("provider"),
      .slug = row.text("slug"),
      .company = row.text("company"),
      .enabled = row.boolean("enabled"),
      .last_run_at = parse_opt_timestamp(row.opt_text("last_run_at")),
      .last_error = row.opt_text("last_error"),
      .last_count = row.opt_int64("last_count"),
  };
  TRY(row.check());
  return board;
}

DbResult<std::int64_t> decode_id(Row& row) {
  const std::int64_t id = row.int64("id");
  TRY(row.check());
  return id;
}

}  // namespace

DbResult<std::vector<BoardRow>> list_board_rows(const DbPool& pool) {
  return fetch_all(pool, "SELECT * FROM board ORDER BY company COLLATE NOCASE", decode_board_row);
}

DbResult<std::int64_t> upsert_board(const DbPool& pool, std::string_view provider,
                                    std::string_view slug, std::string_view company) {
  const auto id = TRY(fetch_optional(
      pool,
      "INSERT INTO board (provider, slug, company) VALUES (?, ?, ?)\n"
      "             ON CONFLICT(provider, slug) DO UPDATE SET company = excluded.company, "
      "enabled = 1 RETURNING id",
      decode_id, provider, slug, company));
  // The statement returns its row both when it inserts and when it updates.
  if (!id)
    return Err{DbError{"no row returned when adding a board"}};
  return *id;
}

DbResult<void> update_board_enabled(const DbPool& pool, std::int64_t id, bool enabled) {
  return execute(pool, "UPDATE board SET enabled = ? WHERE id = ?", enabled, id);
}

DbResult<void> delete_board(const DbPool& pool, std::int64_t id) {
  return execute(pool, "DELETE FROM board WHERE id = ?", id);
}

DbResult<void> record_board_run(const DbPool& pool, std::int64_t id,
                                std::optional<std::int64_t> count,
                                const std::optional<std::string>& error) {
  return execute(pool,
                 "UPDATE board SET last_run_at = ?, last_count = COALESCE(?, last_count), "
                 "last_error = ? WHERE id = ?",
                 format_time_offset(now_utc()), count, error, id);
}

}  // namespace marrowin
