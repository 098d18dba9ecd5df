// Token usage of AI calls: one `ai_call` row per call other than an
// evaluation, and the summary per model over those rows and the evaluations.
//
//   (void)insert_ai_call(pool, "tailor", job_id, reply.model, reply.input_tokens,
//                        reply.output_tokens);  // callers drop a failure
//   auto usage = TRY(usage_by_model(pool));
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/db/db_error.h"
#include "core/db/pool.h"
#include "core/records/evaluation.h"

namespace marrowin {

DbResult<void> insert_ai_call(const DbPool& pool, std::string_view kind,
                              std::optional<std::int64_t> job_id, std::string_view model,
                              std::int64_t input_tokens, std::int64_t output_tokens);

// One row per model name (compared byte by byte), most calls first.
DbResult<std::vector<TokenUsage>> usage_by_model(const DbPool& pool);

}  // namespace marrowin
