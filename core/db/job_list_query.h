// The statement behind the job list: the SQL text with its parameters, built
// from a filter. The list reads through it; tests look at its query plan and
// the benchmarks hand the same statement to other tools. Its rows carry the
// columns of a JobSummary and two more, "evaluation_id" and "recency".
//
//   QueryBuilder query = job_list_query(JobFilter{.statuses = {{Status::New}}});
//   auto rows = TRY(query.fetch_all(pool, decode_job_summary));
#pragma once

#include <cstdint>
#include <string_view>

#include "core/db/query_builder.h"
#include "core/records/job.h"

namespace marrowin {

// The list's length when the filter names none.
inline constexpr std::int64_t kDefaultListLimit = 500;

// The join that gives each job the score and band of its newest evaluation.
extern const std::string_view kLatestEvaluationJoin;

QueryBuilder job_list_query(const JobFilter& filter);

// The LIKE pattern matching the text as a plain substring, with backslash as
// the escape character.
std::string like_substring_pattern(std::string_view text);

}  // namespace marrowin
