#include "core/db/job_list_query.h"

#include <initializer_list>

#include "core/base/utf8.h"
#include "core/db/status_words.h"

namespace marrowin {
namespace {

// The list without sorting every job, in parts that each walk an index in
// their order (list_indexes.h):
//
// - the scored jobs, walking the evaluations from the highest score down
//   and keeping those that are the newest of their job;
// - the jobs without a score, walking the jobs from the most recent down.
//
// Each part stops at the limit; the limit's worth of each is then merged in
// the list's order.
//
// A search text that few jobs hold would have both walks read every job,
// one row at a time, before they give up. A search therefore first reads
// the small index of the texts for the jobs that hold it, up to a bound:
// when they are within the bound, just those jobs are sorted; past it, the
// text is common enough that the walks soon find the limit's worth.
//
// Ties beyond score and recency come as a plain query that sorts every job
// gives them, which reads the jobs in one of three orders: by status and
// then id when the filter names statuses, by the newest evaluation's id
// when it names a minimum score (the evaluations are then read from the
// highest score down to it, each score in the order they were stored), and
// otherwise by id.

// Small, so that a common text costs little beyond its walks: the reading
// of the texts stops at the first matches past this bound.
constexpr std::int64_t kFewTextMatches = 100;

// "recency" is written as job_recency_idx writes it, so that the walk of the
// jobs without a score reads that index in its order.
constexpr std::string_view kColumns =
    "SELECT j.id, j.company, j.title, j.location, j.remote, j.source, j.url, j.salary_min, "
    "j.salary_max,\n"
    "       j.salary_currency, j.salary_period, j.posted_at, j.first_seen_at, j.status, "
    "j.starred,\n"
    "       ev.score, ev.band, ev.id AS evaluation_id,\n"
    "       COALESCE(j.posted_at, j.first_seen_at, '') AS recency\n";

constexpr std::string_view kNewestEvaluation =
    "LEFT JOIN evaluation ev ON ev.id = (SELECT id FROM evaluation WHERE job_id = j.id ORDER BY "
    "created_at DESC, id DESC LIMIT 1)";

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

// The jobs whose texts hold the search, at most one more than the bound.
constexpr std::string_view kTextMatches =
    "WITH text_matches(id) AS MATERIALIZED (SELECT j.id FROM job j INDEXED BY job_text_idx "
    "WHERE 1 = 1";

struct Ties {
  std::string_view in_part;  // after " ORDER BY ..., " inside a part
  std::string_view in_list;  // the same by the merged columns' names
};

Ties ties_of(const JobFilter& filter) {
  if (filter.statuses && !filter.statuses->empty())
    return {"j.status, j.id", "status, id"};
  if (filter.min_score)
    return {"ev.id", "evaluation_id"};
  return {"j.id", "id"};
}

std::optional<std::string> search_pattern(const JobFilter& filter) {
  if (!filter.query)
    return std::nullopt;
  const std::string_view text = trim_white_space(*filter.query);
  if (text.empty())
    return std::nullopt;
  return like_substring_pattern(text);
}

// The filter's conditions on a job and its score, each starting with " AND",
// all but the search text.
QueryBuilder row_conditions(const JobFilter& filter) {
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
  if (filter.remote_only)
    conditions.push(" AND j.remote = 1");
  if (filter.starred_only)
    conditions.push(" AND j.starred = 1");
  if (filter.min_score)
    conditions.push(" AND ev.score >= ").push_bind(*filter.min_score);
  return conditions;
}

QueryBuilder text_condition(const std::string& pattern) {
  QueryBuilder condition{" AND (j.title LIKE "};
  condition.push_bind(pattern).push(" ESCAPE '\\'");
  condition.push(" OR j.company LIKE ").push_bind(pattern).push(" ESCAPE '\\'");
  condition.push(" OR j.location LIKE ").push_bind(pattern).push(" ESCAPE '\\')");
  return condition;
}

QueryBuilder scored_part(const JobFilter& filter, const QueryBuilder& conditions, Ties ties,
                         std::int64_t limit) {
  const bool by_status = filter.statuses && !filter.statuses->empty();
  QueryBuilder part{kColumns};
  part.push(by_status ? kScoredJobsByStatus : kScoredJobs).push(conditions);
  part.push("\n ORDER BY ev.score DESC, recency DESC, ").push(ties.in_part);
  part.push(" LIMIT ").push_bind(limit);
  return part;
}

QueryBuilder unscored_part(const QueryBuilder& conditions, Ties ties, std::int64_t limit) {
  QueryBuilder part{kColumns};
  part.push("  FROM job j ").push(kNewestEvaluation).push("\n WHERE ev.score IS NULL");
  part.push(conditions).push("\n ORDER BY recency DESC, ").push(ties.in_part);
  part.push(" LIMIT ").push_bind(limit);
  return part;
}

// The jobs that text_matches names, unsorted: the merge sorts them.
QueryBuilder text_matches_part(const QueryBuilder& conditions) {
  QueryBuilder part{kColumns};
  part.push("  FROM job j ").push(kNewestEvaluation).push("\n WHERE j.id IN text_matches");
  part.push(conditions);
  return part;
}

QueryBuilder merged(std::initializer_list<QueryBuilder> parts, Ties ties, std::int64_t limit) {
  QueryBuilder list{""};
  const char* separator = "";
  for (const QueryBuilder& part : parts) {
    list.push(separator).push("SELECT * FROM (\n").push(part).push(")\n");
    separator = "UNION ALL\n";
  }
  list.push("ORDER BY score DESC, recency DESC, ").push(ties.in_list);
  list.push(" LIMIT ").push_bind(limit);
  return list;
}

// A search: the jobs that hold the text, sorted, when they are few; the
// walks, which also test the text, when they are many. Both branches are in
// the statement; a condition that the database evaluates once, before any
// row is read, leaves out the one that does not apply.
QueryBuilder search_query(const JobFilter& filter, const std::string& pattern, Ties ties,
                          std::int64_t limit) {
  const QueryBuilder text = text_condition(pattern);
  QueryBuilder query{kTextMatches};
  query.push(text).push(" LIMIT ").push_bind(kFewTextMatches + 1).push(")\n");

  QueryBuilder few = row_conditions(filter);
  few.push(" AND (SELECT COUNT(*) FROM text_matches) <= ").push_bind(kFewTextMatches);
  QueryBuilder many = row_conditions(filter);
  many.push(" AND (SELECT COUNT(*) FROM text_matches) > ").push_bind(kFewTextMatches);
  many.push(text);

  if (filter.min_score) {
    // A minimum score leaves out every job without one.
    return query.push(
        merged({text_matches_part(few), scored_part(filter, many, ties, limit)}, ties, limit));
  }
  return query.push(merged({text_matches_part(few), scored_part(filter, many, ties, limit),
                            unscored_part(many, ties, limit)},
                           ties, limit));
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
  const Ties ties = ties_of(filter);
  const std::int64_t limit = filter.limit.value_or(kDefaultListLimit);
  if (const auto pattern = search_pattern(filter))
    return search_query(filter, *pattern, ties, limit);

  const QueryBuilder conditions = row_conditions(filter);
  QueryBuilder scored = scored_part(filter, conditions, ties, limit);
  // A minimum score leaves out every job without one.
  if (filter.min_score)
    return scored;
  return merged({std::move(scored), unscored_part(conditions, ties, limit)}, ties, limit);
}

}  // namespace marrowin
