// Stored evaluations: an append-only history per job whose newest row (by
// `created_at` text, then by id) is the job's evaluation.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/db/db_error.h"
#include "core/db/pool.h"
#include "core/records/evaluation.h"

namespace marrowin {

// The newest evaluation of a job, or none. A payload that is not JSON reads
// as null.
DbResult<std::optional<EvaluationRow>> latest_evaluation_row(const DbPool& pool,
                                                             std::int64_t job_id);

// The evaluation stored under `id`, or none.
DbResult<std::optional<EvaluationRow>> evaluation_row(const DbPool& pool, std::int64_t id);

struct NewEvaluation {
  std::int64_t job_id = 0;
  std::int64_t profile_version = 0;
  std::optional<double> score;  // none when a gate failed
  std::string_view band;
  std::string_view payload;  // the AI's answer as compact JSON
  std::string_view model;
  std::int64_t input_tokens = 0;
  std::int64_t output_tokens = 0;
};

// Stores one evaluation; gives the new row's id.
DbResult<std::int64_t> insert_evaluation(const DbPool& pool, const NewEvaluation& evaluation);

}  // namespace marrowin
