#include "core/db/job_list_query.h"

#include "core/base/utf8.h"
#include "core/db/status_words.h"

namespace marrowin {
namespace {

constexpr std::string_view kListHead =
    "SELECT j.id, j.company, j.title, j.location, j.remote, j.source, j.url, j.salary_min, "
    "j.salary_max,\n"
    "       j.salary_currency, j.salary_period, j.posted_at, j.first_seen_at, j.status, "
    "j.starred,\n"
    "       ev.score, ev.band\n"
    "  FROM job j ";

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
  QueryBuilder query{kListHead};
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
  if (filter.query) {
    const std::string_view text = trim_white_space(*filter.query);
    if (!text.empty()) {
      const std::string pattern = like_substring_pattern(text);
      query.push(" AND (j.title LIKE ").push_bind(pattern).push(" ESCAPE '\\'");
      query.push(" OR j.company LIKE ").push_bind(pattern).push(" ESCAPE '\\'");
      query.push(" OR j.location LIKE ").push_bind(pattern).push(" ESCAPE '\\')");
    }
  }
  if (filter.remote_only)
    query.push(" AND j.remote = 1");
  if (filter.starred_only)
    query.push(" AND j.starred = 1");
  if (filter.min_score)
    query.push(" AND ev.score >= ").push_bind(*filter.min_score);
  query
      .push(
          " ORDER BY ev.score IS NULL, ev.score DESC, COALESCE(j.posted_at, j.first_seen_at) DESC "
          "LIMIT ")
      .push_bind(filter.limit.value_or(kDefaultListLimit));
  return query;
}

}  // namespace marrowin
