// A posting with the two texts under which the store finds its job again.
#pragma once

#include "core/db/job_upsert.h"
#include "core/dedup/dedup.h"

namespace marrowin {

inline KeyedPosting keyed_posting(JobPosting posting) {
  KeyedPosting keyed;
  keyed.dedup_key = dedup_key(posting.company, posting.title, posting.url);
  keyed.canonical_url = canonical_url(posting.url);
  keyed.posting = std::move(posting);
  return keyed;
}

}  // namespace marrowin
