// The collect step of every provider: each record of an answer, in answer
// order, handed to the provider's adapter, and the postings it gives kept in
// that order. A record that gives no posting is skipped without a trace.
//
//   Postings postings = collect_postings(std::move(board.jobs), [&](greenhouse::Job job) {
//     return map_greenhouse_job(std::move(job), slug, company);
//   });
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "core/records/job_posting.h"

namespace marrowin {

// `map` takes one record, moved out of `records`, and returns an optional
// JobPosting.
template <class Record, class Map>
std::vector<JobPosting> collect_postings(std::vector<Record>&& records, Map&& map) {
  std::vector<JobPosting> postings;
  postings.reserve(records.size());
  for (Record& record : records) {
    std::optional<JobPosting> posting = map(std::move(record));
    if (posting)
      postings.push_back(std::move(*posting));
  }
  return postings;
}

}  // namespace marrowin
