#include "core/db/boards.h"

#include "core/base/time.h"
#include "core/db/execute.h"
#include "core/db/row_readers.h"
#include "core/db/transaction.h"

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

// Whether the board holds a run that `run` must not replace: one whose fetch
// began no earlier, unless its time lies ahead of the clock, which only a
// clock set back since can make it. A recorded failure never holds off a
// success, for it has no postings that the success's would be older than.
// The row keeps only its last run's time, so a success begun before an
// answer that a failure has since covered is stored as well; that takes
// three overlapping fetches of one board, and is the price of keeping the
// table as it is.
DbResult<bool> holds_run_that_supersedes(Connection& conn, std::int64_t id, const BoardRun& run) {
  auto select = TRY(conn.prepare("SELECT last_run_at, last_error FROM board WHERE id = ?"));
  TRY(select.bind_all(id));
  if (!TRY(select.step()))
    return false;
  Row row = select.row();
  const auto recorded = parse_opt_timestamp(row.opt_text("last_run_at"));
  const bool recorded_failure = row.opt_text("last_error").has_value();
  TRY(row.check());
  if (recorded_failure && !run.error)
    return false;
  return recorded && run.fetch_started_at <= *recorded && *recorded <= now_utc();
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

DbResult<RunRecord> record_board_run(Connection& conn, std::int64_t id, const BoardRun& run) {
  if (TRY(holds_run_that_supersedes(conn, id, run)))
    return RunRecord::Superseded;
  auto update = TRY(conn.prepare(
      "UPDATE board SET last_run_at = ?, last_count = COALESCE(?, last_count), last_error = ? "
      "WHERE id = ?"));
  TRY(update.bind_all(format_time_offset(run.fetch_started_at), run.count, run.error, id));
  TRY(update.run());
  return RunRecord::Recorded;
}

DbResult<RunRecord> record_board_run(const DbPool& pool, std::int64_t id, const BoardRun& run) {
  auto conn = TRY(pool.acquire());
  auto tx = TRY(Transaction::begin(*conn));
  const RunRecord recorded = TRY(record_board_run(*conn, id, run));
  TRY(tx.commit());
  return recorded;
}

}  // namespace marrowin
