#include "core/db/profiles.h"

#include "core/base/time.h"
#include "core/base/utf8.h"
#include "core/db/execute.h"
#include "core/records/json_io.h"

namespace marrowin {
namespace {

DbResult<VersionedProfile> decode_profile_row(Row& row) {
  VersionedProfile latest;
  latest.version = row.int64("version");
  const std::string data = row.text("data");
  TRY(row.check());
  if (auto profile = read_text<Profile>(data))
    latest.profile = std::move(*profile);
  return latest;
}

}  // namespace

DbResult<VersionedProfile> latest_profile(const DbPool& pool) {
  auto row = TRY(fetch_optional(
      pool, "SELECT version, data FROM profile ORDER BY version DESC LIMIT 1", decode_profile_row));
  if (!row)
    return VersionedProfile{};
  return std::move(*row);
}

DbResult<void> insert_profile(const DbPool& pool, std::int64_t version, const Profile& profile) {
  return execute(pool, "INSERT INTO profile (version, data, created_at) VALUES (?, ?, ?)", version,
                 to_json_text(profile), format_time_offset(now_utc()));
}

bool profile_is_empty(const Profile& profile) {
  return profile.experience.empty() && profile.skills.empty() &&
         trim_white_space(profile.summary).empty();
}

}  // namespace marrowin
