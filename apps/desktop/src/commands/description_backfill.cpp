#include "apps/desktop/src/commands/description_backfill.h"

#include <spdlog/spdlog.h>

#include "apps/desktop/src/command_types/command_errors.h"
#include "apps/desktop/src/lib/app_state.h"
#include "core/base/utf8.h"
#include "core/db/job_queries.h"
#include "sources/description_fetch.h"
#include "sources/provider_ids.h"

namespace marrowin {
namespace {

bool lists_without_description(const JobRecord& job) {
  return is_blank(job.description) && fetches_description(job.source) && job.board.has_value();
}

}  // namespace

CommandResult<JobRecord> load_job_with_description(const AppState& state, std::int64_t job_id) {
  auto job = TRY(answer_db(job_from_row(state.db, job_id)));
  if (!lists_without_description(job))
    return job;
  auto fetched = fetch_description(*state.source_client, job.source, *job.board, job.url);
  if (!fetched) {
    spdlog::warn("couldn't fetch description for job {}: {}", job_id,
                 source_error_for_log(fetched.error()));
    return job;
  }
  if (!*fetched)
    return job;
  TRY(answer_db(fill_description(state.db, job_id, **fetched)));
  job.description = std::move(**fetched);
  return job;
}

}  // namespace marrowin
