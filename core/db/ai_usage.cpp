#include "core/db/ai_usage.h"

#include "core/base/time.h"
#include "core/db/execute.h"

namespace marrowin {
namespace {

DbResult<TokenUsage> decode_token_usage(Row& row) {
  TokenUsage usage{.model = row.text("model"),
                   .calls = row.int64("n"),
                   .input_tokens = row.int64("i"),
                   .output_tokens = row.int64("o")};
  TRY(row.check());
  return usage;
}

}  // namespace

DbResult<void> insert_ai_call(const DbPool& pool, std::string_view kind,
                              std::optional<std::int64_t> job_id, std::string_view model,
                              std::int64_t input_tokens, std::int64_t output_tokens) {
  return execute(pool,
                 "INSERT INTO ai_call (kind, job_id, model, input_tokens, output_tokens, "
                 "created_at) VALUES (?, ?, ?, ?, ?, ?)",
                 kind, job_id, model, input_tokens, output_tokens, format_time_offset(now_utc()));
}

DbResult<std::vector<TokenUsage>> usage_by_model(const DbPool& pool) {
  return fetch_all(pool,
                   "SELECT model, COUNT(*) AS n, SUM(input_tokens) AS i, SUM(output_tokens) AS o "
                   "FROM (\n"
                   "                SELECT model, input_tokens, output_tokens FROM evaluation\n"
                   "                UNION ALL SELECT model, input_tokens, output_tokens FROM "
                   "ai_call\n"
                   "             ) GROUP BY model ORDER BY n DESC",
                   decode_token_usage);
}

}  // namespace marrowin
