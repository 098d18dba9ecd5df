/*
 * Writes one fetch's run record and its postings under a single commit, on the one connection that
 * both steps share.
 */
#include "core/db/board_results.h"

#include "core/db/boards.h"
#include "core/db/transaction.h"

namespace marrowin {

DbResult<std::optional<UpsertCounts>> store_board_postings(
    const DbPool& pool, std::int64_t board_id, Timestamp fetch_started_at,
    const std::vector<KeyedPosting>& postings) {
  auto conn = TRY(pool.acquire());
  auto tx = TRY(Transaction::begin(*conn));
  const BoardRun run{.fetch_started_at = fetch_started_at,
                     .count = static_cast<std::int64_t>(postings.size())};
  // The run goes first because its verdict decides whether postings are written; returning here
  // skips the commit.
  if (TRY(record_board_run(*conn, board_id, run)) == RunRecord::Superseded)
    return std::optional<UpsertCounts>{};
  const UpsertCounts counts = TRY(upsert_job(*conn, postings));
  TRY(tx.commit());
  return std::optional{counts};
}

}  // namespace marrowin
