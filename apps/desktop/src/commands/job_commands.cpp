#include "apps/desktop/src/commands/job_commands.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>

#include "apps/desktop/src/command_types/command_adapter.h"
#include "apps/desktop/src/command_types/command_errors.h"
#include "apps/desktop/src/commands/description_backfill.h"
#include "apps/desktop/src/lib/app_state.h"
#include "core/base/utf8.h"
#include "core/db/job_queries.h"
#include "core/db/status_change.h"
#include "core/dedup/keyed_posting.h"
#include "sources/text/remote_mention.h"

namespace marrowin {
namespace {

// A job typed in without an address gets one of its own: "manual://" and the
// millisecond it was added. Two jobs added within one millisecond would share
// that address, and the second would be stored as a refresh of the first, so
// each address takes a millisecond after the last one given out.
std::string manual_url(std::string_view entered) {
  const auto url = trim_white_space(entered);
  if (!url.empty())
    return std::string(url);
  static std::atomic<std::int64_t> last_given{0};
  const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
  std::int64_t previous = last_given.load();
  std::int64_t millis = 0;
  do {
    millis = std::max(now, previous + 1);
  } while (!last_given.compare_exchange_weak(previous, millis));
  return "manual://" + std::to_string(millis);
}

JobPosting manual_posting(const ManualJob& job) {
  JobPosting posting;
  posting.source = "manual";
  posting.url = manual_url(job.url);
  posting.company = std::string(trim_white_space(job.company));
  posting.title = std::string(trim_white_space(job.title));
  posting.location = std::string(trim_white_space(job.location));
  posting.remote = mentions_remote(posting.location);
  posting.description = std::string(trim_white_space(job.description));
  return posting;
}

}  // namespace

CommandResult<std::vector<JobSummary>> list_jobs(CommandContext& ctx, JobFilter filter) {
  return answer_db(list_jobs_query(ctx.state.db, filter));
}

CommandResult<JobRecord> get_job(CommandContext& ctx, std::int64_t id) {
  return load_job_with_description(ctx.state, id);
}

CommandResult<std::vector<StatusCount>> pipeline_counts(CommandContext& ctx) {
  return answer_db(count_by_status(ctx.state.db));
}

CommandResult<Done> set_status(CommandContext& ctx, std::int64_t id, Status status,
                               std::optional<std::string> note) {
  TRY(answer_db(change_status(ctx.state.db, id, status, note.value_or(""))));
  return Done{};
}

CommandResult<Done> set_starred(CommandContext& ctx, std::int64_t id, bool starred) {
  TRY(answer_db(update_starred(ctx.state.db, id, starred)));
  return Done{};
}

CommandResult<Done> set_notes(CommandContext& ctx, std::int64_t id, std::string notes) {
  TRY(answer_db(update_notes(ctx.state.db, id, notes)));
  return Done{};
}

// Stores the job and answers the id of the job that holds it: a new one, or
// the earlier job with the same key or address, which was refreshed. Only a
// job that is still new moves to "saved"; one already further along the
// pipeline keeps its status.
CommandResult<std::int64_t> add_job_manual(CommandContext& ctx, ManualJob job) {
  if (is_blank(job.title) || is_blank(job.company)) {
    return Err{std::string("A job needs at least a title and a company.")};
  }
  const auto stored = TRY(answer_db(store_job(ctx.state.db, keyed_posting(manual_posting(job)))));
  // The title and the address are never blank here, so the posting is stored.
  if (!stored)
    return Err{std::string("saved job not found")};
  static constexpr std::array kStillNew{Status::New};
  TRY(answer_db(
      change_status_from(ctx.state.db, stored->id, kStillNew, Status::Saved, "added manually")));
  return stored->id;
}

namespace {

const Command kRows[] = {
    {"list_jobs", RunsOn::TaskPool, &run_command<list_jobs>, {"filter"}},
    {"get_job", RunsOn::WaitingPool, &run_command<get_job>, {"id"}},
    {"pipeline_counts", RunsOn::TaskPool, &run_command<pipeline_counts>},
    {"set_status", RunsOn::TaskPool, &run_command<set_status>, {"id", "status", "note"}},
    {"set_starred", RunsOn::TaskPool, &run_command<set_starred>, {"id", "starred"}},
    {"set_notes", RunsOn::TaskPool, &run_command<set_notes>, {"id", "notes"}},
    {"add_job_manual", RunsOn::TaskPool, &run_command<add_job_manual>, {"job"}},
};

}  // namespace

std::span<const Command> job_command_rows() {
  return kRows;
}

}  // namespace marrowin
