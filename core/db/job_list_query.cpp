#include "core/db/job_list_query.h"

#include "core/base/utf8.h"
#include "core/db/status_words.h"

namespace marrowin {
namespace {

// The list in two parts that each walk an index in their order (the fifth
// migration's), rather than one query that sorts every job:
//
// - the scored jobs, walking the evaluations from the highest score down
//   and keeping those that are the newest of their job (and of a status
//   the filter names);
// - the jobs without a score, walking the jobs from the most recent down.
//
// Each part stops at the limit; the limit's worth of each is then merged in
// the list's order. Ties beyond score and recency go by status (where the
// filter names statuses) and then by id, the order in which the database
// read them when it sorted every job.

constexpr std::string_view kColumns =
    "SELECT j.id, j.company, j.title, j.location, j.remote, j.source, j.url, j.salary_min, "
    "j.salary_max,\n"
    "       j.salary_currency, j.salary_period, j.posted_at, j.first_seen_at, j.status, "
    "j.starred,\n"
    "       ev.score, ev.band, COALESCE(j.posted_at, j.first_seen_at) AS recency\n";

constexpr std::string_view kScoredJobs =
    "  FROM evaluation ev CROSS JOIN job j\n"
    " WHERE j.id = ev.job_id AND ev.score IS NOT NULL AND ev.id = (SELECT id FROM evaluation "
    "WHERE job_id = ev.job_id ORDER BY created_at DESC, id DESC LIMIT 1)";
// With statuses to filter by, the jobs of the evaluations are found through
// the index that also holds their status: a job of another status is then
// passed over without reading its row.
constexpr std::string_view kScoredJobsByStatus =
    "  FROM evaluation ev CROSS JOIN job j INDEXED BY job_status_by_id_idx\n"
    " WHERE j.id = ev.job_id AND ev.score IS NOT NULL AND ev.id = (SELECT id FROM evaluation "
    "WHERE job_id = ev.job_id ORDER BY created_at DESC, id DESC LIMIT 1)";

constexpr std::string_view kUnscoredJobs = " WHERE ev.score IS NULL";

// The filter's conditions, each starting with " AND".
QueryBuilder filter_conditions(const JobFilter& filter) {
  QueryBuilder conditions{""};
  if (filter.statuses && !filter.statuses->empty()) {
    // "+" keeps the index on status out: the parts walk the list's order.
    conditions.push(" AND +j.status IN (");
    const char* separator = "";
    for (const Status status : *filter.statuses) {
      conditions.push(separator).push_bind(std::string{status_word(status)});
      separator = ", ";
    }
    conditions.push(")");
  }
  if (filter.query) {
    const std::string_view text = trim_white_space(*filter.query);
    if (!text.empty()) {
      const std::string pattern = like_substring_pattern(text);
      conditions.push(" AND (j.title LIKE ").push_bind(pattern).push(" ESCAPE '\\'");
      conditions.push(" OR j.company LIKE ").push_bind(pattern).push(" ESCAPE '\\'");
      conditions.push(" OR j.location LIKE ").push_bind(pattern).push(" ESCAPE '\\')");
    }
  }
  if (filter.remote_only)
    conditions.push(" AND j.remote = 1");
  if (filter.starred_only)
    conditions.push(" AND j.starred = 1");
  if (filter.min_score)
    conditions.push(" AND ev.score >= ").push_bind(*filter.min_score);
  return conditions;
}

}  // namespace

const std::string_view kLatestEvaluationJoin =
    "LEFT JOIN (SELECT e.job_id, e.score, e.band FROM evaluation e WHERE e.id = (SELECT id FROM "
    "evaluation WHERE job_id = e.job_id ORDER BY created_at DESC, id DESC LIMIT 1)) ev ON "
    "ev.job_id = j.id";

std::string like_substring_pattern(std::string_view text) {
  // The backslash is doubled first, so that the escapes added after it stay single.
  std::string pattern = "%";
  for (const char c : text) {
    if (c == '\\' || c == '%' || c == '_')
      pattern += '\\';
    pattern += c;
  }
  pattern += '%';
  return pattern;
}

QueryBuilder job_list_query(const JobFilter& filter) {
  const QueryBuilder conditions = filter_conditions(filter);
  const bool by_status = filter.statuses && !filter.statuses->empty();
  const std::string_view part_ties = by_status ? ", j.status, j.id" : ", j.id";
  const std::string_view list_ties = by_status ? ", status, id" : ", id";
  const std::int64_t limit = filter.limit.value_or(kDefaultListLimit);

  QueryBuilder scored{kColumns};
  scored.push(by_status ? kScoredJobsByStatus : kScoredJobs)
      .push(conditions)
      .push("\n ORDER BY ev.score DESC, recency DESC");
  scored.push(part_ties).push(" LIMIT ").push_bind(limit);
  // A minimum score leaves out every job without one.
  if (filter.min_score)
    return scored;

  QueryBuilder unscored{kColumns};
  unscored.push("  FROM job j ").push(kLatestEvaluationJoin).push("\n").push(kUnscoredJobs);
  unscored.push(conditions).push("\n ORDER BY recency DESC").push(part_ties);
  unscored.push(" LIMIT ").push_bind(limit);

  QueryBuilder list{"SELECT * FROM (\n"};
  list.push(scored).push(")\nUNION ALL\nSELECT * FROM (\n").push(unscored).push(")\n");
  list.push("ORDER BY score DESC, recency DESC").push(list_ties).push(" LIMIT ").push_bind(limit);
  return list;
}

}  // namespace marrowin
