// The job list's statement in its plainest form: one query that joins every
// job with its newest evaluation, filters, and sorts them all. It states
// which rows the list gives and in which order, ties included (they come in
// the order the database reads the jobs). The list itself reads through
// job_list_query, which must give exactly these rows without sorting every
// job; tests compare the two, and the benchmarks time the list against the
// sqlite3 shell running this statement.
//
//   auto expected = plain_job_list_query(filter).fetch_all(pool, decode_id);
#pragma once

#include <string>

#include "core/base/utf8.h"
#include "core/db/job_list_query.h"
#include "core/db/query_builder.h"
#include "core/db/status_words.h"

namespace marrowin::testing {

inline QueryBuilder plain_job_list_query(const JobFilter& filter) {
  QueryBuilder query{
      "SELECT j.id, j.company, j.title, j.location, j.remote, j.source, j.url, j.salary_min, "
      "j.salary_max,\n"
      "       j.salary_currency, j.salary_period, j.posted_at, j.first_seen_at, j.status, "
      "j.starred,\n"
      "       ev.score, ev.band\n"
      "  FROM job j "};
  query.push(kLatestEvaluationJoin).push(" WHERE 1 = 1");
  if (filter.statuses && !filter.statuses->empty()) {
    query.push(" AND j.status IN (");
    const char* separator = "";
    for (const Status status : *filter.statuses) {
      query.push(separator).push_bind(std::string{status_word(status)});
      separator = ", ";
    }
    query.push(")");
  }
  if (filter.query && !trim_white_space(*filter.query).empty()) {
    const std::string pattern = like_substring_pattern(trim_white_space(*filter.query));
    query.push(" AND (j.title LIKE ").push_bind(pattern).push(" ESCAPE '\\'");
    query.push(" OR j.company LIKE ").push_bind(pattern).push(" ESCAPE '\\'");
    query.push(" OR j.location LIKE ").push_bind(pattern).push(" ESCAPE '\\')");
  }
  if (filter.remote_only)
    query.push(" AND j.remote = 1");
  if (filter.starred_only)
    query.push(" AND j.starred = 1");
  if (filter.min_score)
    query.push(" AND ev.score >= ").push_bind(*filter.min_score);
  query.push(
      " ORDER BY ev.score IS NULL, ev.score DESC, COALESCE(j.posted_at, j.first_seen_at) DESC "
      "LIMIT ");
  query.push_bind(filter.limit.value_or(kDefaultListLimit));
  return query;
}

}  // namespace marrowin::testing
