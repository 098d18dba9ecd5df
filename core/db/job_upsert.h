// Storing a batch of postings: each one refreshes the job already stored for
// it (found by its de-duplication key or its canonical URL) or becomes a new
// job with the status "new" and its first status event. The whole batch is
// one transaction, so a failure stores nothing of it.
//
//   auto counts = TRY(upsert_job(pool, std::move(keyed_postings)));
//   // counts.inserted new jobs, counts.refreshed seen again
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/db/db_error.h"
#include "core/db/pool.h"
#include "core/db/sqlite.h"
#include "core/records/job_posting.h"

namespace marrowin {

// A posting with the two texts under which a job is found again, computed by
// the caller from the posting as it came.
struct KeyedPosting {
  JobPosting posting;
  std::string dedup_key;
  std::string canonical_url;
};

struct UpsertCounts {
  std::uint64_t inserted = 0;
  std::uint64_t refreshed = 0;
  bool operator==(const UpsertCounts&) const = default;
};

// Postings whose url or title is blank are skipped and counted nowhere.
DbResult<UpsertCounts> upsert_job(const DbPool& pool, std::vector<KeyedPosting> postings);
// The same on a connection inside the caller's write transaction, for a batch
// stored only together with the caller's other changes.
DbResult<UpsertCounts> upsert_job(Connection& conn, const std::vector<KeyedPosting>& postings);

// The job a single posting was stored as.
struct StoredJob {
  std::int64_t id = 0;
  bool inserted = false;  // false: an earlier job was refreshed
};

// Stores one posting by the same rules, in its own transaction, and tells
// which job holds it; none when its url or title is blank.
DbResult<std::optional<StoredJob>> store_job(const DbPool& pool, const KeyedPosting& keyed);

}  // namespace marrowin
