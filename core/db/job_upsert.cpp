#include "core/db/job_upsert.h"

#include <optional>

#include "core/base/time.h"
#include "core/base/utf8.h"
#include "core/db/transaction.h"

namespace marrowin {
namespace {

constexpr std::string_view kLookup =
    "SELECT id FROM job WHERE dedup_key = ? OR canonical_url = ? LIMIT 1";

// The posting's values fill only what they know: an empty description and a
// missing salary field leave the stored ones, and a stored posting time stays.
constexpr std::string_view kRefresh =
    "UPDATE job SET last_seen_at = ?, liveness = 'active', location = ?, remote = ?, "
    "description = CASE WHEN ? <> '' THEN ? ELSE description END, "
    "salary_min = COALESCE(?, salary_min), salary_max = COALESCE(?, salary_max), "
    "salary_currency = COALESCE(?, salary_currency), "
    "salary_period = COALESCE(?, salary_period), posted_at = COALESCE(posted_at, ?) "
    "WHERE id = ?";

constexpr std::string_view kInsert =
    "INSERT INTO job (dedup_key, url, canonical_url, source, board, external_id, company, title, "
    "location, remote, employment_type, department, description, salary_min, salary_max, "
    "salary_currency, salary_period, posted_at, first_seen_at, last_seen_at, status, status_at) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'new', ?) RETURNING id";

constexpr std::string_view kFirstEvent =
    "INSERT INTO status_event (job_id, from_status, to_status, at) VALUES (?, NULL, 'new', ?)";

// The salary's four fields, each none when the posting has no salary.
struct SalaryFields {
  std::optional<double> min;
  std::optional<double> max;
  std::optional<std::string> currency;
  std::optional<std::string> period;
};

SalaryFields salary_fields(const std::optional<Salary>& salary) {
  if (!salary)
    return {};
  return {salary->min, salary->max, salary->currency, salary->period};
}

std::optional<std::string> posted_text(const JobPosting& posting) {
  if (!posting.posted_at)
    return std::nullopt;
  return format_time_offset(*posting.posted_at);
}

DbResult<std::optional<std::int64_t>> find_job(Connection& conn, const KeyedPosting& keyed) {
  auto lookup = TRY(conn.prepare(kLookup));
  TRY(lookup.bind_all(keyed.dedup_key, keyed.canonical_url));
  if (!TRY(lookup.step()))
    return std::optional<std::int64_t>{};
  Row row = lookup.row();
  const std::int64_t id = row.int64("id");
  TRY(row.check());
  return std::optional{id};
}

DbResult<void> refresh_job(Connection& conn, std::int64_t id, const JobPosting& posting,
                           const std::string& now) {
  const SalaryFields salary = salary_fields(posting.salary);
  auto refresh = TRY(conn.prepare(kRefresh));
  TRY(refresh.bind_all(now, posting.location, posting.remote, posting.description,
                       posting.description, salary.min, salary.max, salary.currency, salary.period,
                       posted_text(posting), id));
  return refresh.run();
}

DbResult<std::int64_t> insert_job(Connection& conn, const KeyedPosting& keyed,
                                  const std::string& now) {
  const JobPosting& posting = keyed.posting;
  const SalaryFields salary = salary_fields(posting.salary);
  std::int64_t id = 0;
  {
    auto insert = TRY(conn.prepare(kInsert));
    TRY(insert.bind_all(keyed.dedup_key, posting.url, keyed.canonical_url, posting.source,
                        posting.board, posting.external_id, posting.company, posting.title,
                        posting.location, posting.remote, posting.employment_type,
                        posting.department, posting.description, salary.min, salary.max,
                        salary.currency, salary.period, posted_text(posting), now, now, now));
    TRY(insert.step());
    Row row = insert.row();
    id = row.int64("id");
    TRY(row.check());
    TRY(insert.run());
  }
  auto event = TRY(conn.prepare(kFirstEvent));
  TRY(event.bind_all(id, now));
  TRY(event.run());
  return id;
}

// Refreshes the job stored for the posting or inserts a new one; none for a
// posting without url or title, which is skipped.
DbResult<std::optional<StoredJob>> store_one(Connection& conn, const KeyedPosting& keyed,
                                             const std::string& now) {
  if (is_blank(keyed.posting.url) || is_blank(keyed.posting.title))
    return std::optional<StoredJob>{};
  if (const auto id = TRY(find_job(conn, keyed))) {
    TRY(refresh_job(conn, *id, keyed.posting, now));
    return std::optional{StoredJob{*id, false}};
  }
  return std::optional{StoredJob{TRY(insert_job(conn, keyed, now)), true}};
}

}  // namespace

DbResult<UpsertCounts> upsert_job(const DbPool& pool, std::vector<KeyedPosting> postings) {
  const std::string now = format_time_offset(now_utc());
  UpsertCounts counts;
  auto conn = TRY(pool.acquire());
  auto tx = TRY(Transaction::begin(*conn));
  for (const KeyedPosting& keyed : postings) {
    const auto stored = TRY(store_one(*conn, keyed, now));
    if (!stored)
      continue;
    ++(stored->inserted ? counts.inserted : counts.refreshed);
  }
  TRY(tx.commit());
  return counts;
}

DbResult<std::optional<StoredJob>> store_job(const DbPool& pool, const KeyedPosting& keyed) {
  const std::string now = format_time_offset(now_utc());
  auto conn = TRY(pool.acquire());
  auto tx = TRY(Transaction::begin(*conn));
  const auto stored = TRY(store_one(*conn, keyed, now));
  TRY(tx.commit());
  return stored;
}

}  // namespace marrowin
