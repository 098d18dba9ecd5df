// The candidate profile's versions: an append-only history whose newest row
// is the current profile. Version 0 means nothing was ever saved.
//
//   auto [version, profile] = TRY(latest_profile(pool));
//   TRY(insert_profile(pool, version + 1, edited));
#pragma once

#include <cstdint>

#include "core/db/db_error.h"
#include "core/db/pool.h"
#include "core/records/profile.h"

namespace marrowin {

struct VersionedProfile {
  std::int64_t version = 0;
  Profile profile;
};

// A stored row that does not read as a Profile gives the empty profile with
// that row's version.
DbResult<VersionedProfile> latest_profile(const DbPool& pool);

DbResult<void> insert_profile(const DbPool& pool, std::int64_t version, const Profile& profile);

// True when the profile holds no fact to score a job against: no experience,
// no skills and a blank summary. Name, education and the rest do not count.
bool profile_is_empty(const Profile& profile);

}  // namespace marrowin
