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

// The new job's id is the row id the insert gives.
constexpr std::string_view kInsert =
    "INSERT INTO job (dedup_key, url, canonical_url, source, board, external_id, company, title, "
    "location, remote, employment_type, department, description, salary_min, salary_max, "
    "salary_currency, salary_period, posted_at, first_seen_at, last_seen_at, status, status_at) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'new', ?)";

constexpr std::string_view kFirstEvent =
    "INSERT INTO status_event (job_id, from_status, to_status, at) VALUES (?, NULL, 'new', ?)";

// The salary's four fields, each none when the posting has no salary.
struct SalaryFields {
  std::optional<double> min;
  std::optional<double> max;
  std::optional<std::string_view> currency;
  std::optional<std::string_view> period;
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

// Stores the postings of one transaction through four statements prepared
// once, each reset and bound again for every posting. The postings outlive
// every statement run, so their descriptions are bound without a copy.
class BatchWriter {
 public:
  static DbResult<BatchWriter> prepare(Connection& conn, std::string now) {
    return BatchWriter(conn, std::move(now), TRY(conn.prepare(kLookup)),
                       TRY(conn.prepare(kRefresh)), TRY(conn.prepare(kInsert)),
                       TRY(conn.prepare(kFirstEvent)));
  }

  // Refreshes the job stored for the posting or inserts a new one; none for
  // a posting without url or title, which is skipped.
  DbResult<std::optional<StoredJob>> store(const KeyedPosting& keyed) {
    if (is_blank(keyed.posting.url) || is_blank(keyed.posting.title))
      return std::optional<StoredJob>{};
    if (const auto id = TRY(find(keyed))) {
      TRY(refresh(*id, keyed.posting));
      return std::optional{StoredJob{*id, false}};
    }
    return std::optional{StoredJob{TRY(insert(keyed)), true}};
  }

 private:
  BatchWriter(Connection& conn, std::string now, Statement lookup, Statement refresh,
              Statement insert, Statement first_event)
      : conn_(conn),
        now_(std::move(now)),
        lookup_(std::move(lookup)),
        refresh_(std::move(refresh)),
        insert_(std::move(insert)),
        first_event_(std::move(first_event)) {}

  DbResult<std::optional<std::int64_t>> find(const KeyedPosting& keyed) {
    lookup_.reset();
    TRY(lookup_.bind_all(keyed.dedup_key, keyed.canonical_url));
    if (!TRY(lookup_.step()))
      return std::optional<std::int64_t>{};
    Row row = lookup_.row();
    const std::int64_t id = row.int64("id");
    TRY(row.check());
    return std::optional{id};
  }

  DbResult<void> refresh(std::int64_t id, const JobPosting& posting) {
    const SalaryFields salary = salary_fields(posting.salary);
    const BorrowedText description{posting.description};
    refresh_.reset();
    TRY(refresh_.bind_all(now_, posting.location, posting.remote, description, description,
                          salary.min, salary.max, salary.currency, salary.period,
                          posted_text(posting), id));
    return refresh_.run();
  }

  DbResult<std::int64_t> insert(const KeyedPosting& keyed) {
    const JobPosting& posting = keyed.posting;
    const SalaryFields salary = salary_fields(posting.salary);
    insert_.reset();
    TRY(insert_.bind_all(
        keyed.dedup_key, posting.url, keyed.canonical_url, posting.source, posting.board,
        posting.external_id, posting.company, posting.title, posting.location, posting.remote,
        posting.employment_type, posting.department, BorrowedText{posting.description}, salary.min,
        salary.max, salary.currency, salary.period, posted_text(posting), now_, now_, now_));
    TRY(insert_.run());
    const std::int64_t id = conn_.last_insert_rowid();
    first_event_.reset();
    TRY(first_event_.bind_all(id, now_));
    TRY(first_event_.run());
    return id;
  }

  Connection& conn_;
  std::string now_;
  Statement lookup_;
  Statement refresh_;
  Statement insert_;
  Statement first_event_;
};

}  // namespace

DbResult<UpsertCounts> upsert_job(Connection& conn, const std::vector<KeyedPosting>& postings) {
  UpsertCounts counts;
  auto writer = TRY(BatchWriter::prepare(conn, format_time_offset(now_utc())));
  for (const KeyedPosting& keyed : postings) {
    const auto stored = TRY(writer.store(keyed));
    if (!stored)
      continue;
    ++(stored->inserted ? counts.inserted : counts.refreshed);
  }
  return counts;
}

DbResult<UpsertCounts> upsert_job(const DbPool& pool, std::vector<KeyedPosting> postings) {
  auto conn = TRY(pool.acquire());
  auto tx = TRY(Transaction::begin(*conn));
  const UpsertCounts counts = TRY(upsert_job(*conn, postings));
  TRY(tx.commit());
  return counts;
}

DbResult<std::optional<StoredJob>> store_job(const DbPool& pool, const KeyedPosting& keyed) {
  const std::string now = format_time_offset(now_utc());
  auto conn = TRY(pool.acquire());
  auto tx = TRY(Transaction::begin(*conn));
  std::optional<StoredJob> stored;
  {
    auto writer = TRY(BatchWriter::prepare(*conn, now));
    stored = TRY(writer.store(keyed));
  }
  TRY(tx.commit());
  return stored;
}

}  // namespace marrowin
