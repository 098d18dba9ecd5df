#include "apps/desktop/src/bridge/command_table.h"

#include "apps/desktop/src/bridge/command_adapter.h"
#include "apps/desktop/src/commands/ai_settings_commands.h"
#include "apps/desktop/src/commands/board_commands.h"
#include "apps/desktop/src/commands/evaluate_command.h"
#include "apps/desktop/src/commands/import_command.h"
#include "apps/desktop/src/commands/job_commands.h"
#include "apps/desktop/src/commands/key_commands.h"
#include "apps/desktop/src/commands/profile_commands.h"
#include "apps/desktop/src/followup_cmds/followup_commands.h"
#include "apps/desktop/src/followup_cmds/followup_message_command.h"
#include "apps/desktop/src/letter_cmds/letter_commands.h"
#include "apps/desktop/src/resume_cmds/resume_commands.h"

namespace marrowin {
namespace {

constexpr RunsOn kMain = RunsOn::MainThread;
constexpr RunsOn kTask = RunsOn::TaskPool;

// The commands, with their argument keys in reading order. Each joins the
// table when its body is built.
const Command kCommands[] = {
    {"list_jobs", kTask, &run_command<list_jobs>, {"filter"}},
    {"get_job", kTask, &run_command<get_job>, {"id"}},
    {"pipeline_counts", kTask, &run_command<pipeline_counts>},
    {"set_status", kTask, &run_command<set_status>, {"id", "status", "note"}},
    {"set_starred", kTask, &run_command<set_starred>, {"id", "starred"}},
    {"set_notes", kTask, &run_command<set_notes>, {"id", "notes"}},
    {"add_job_manual", kTask, &run_command<add_job_manual>, {"job"}},
    {"providers", kMain, &run_command<providers>},
    {"seed_boards", kMain, &run_command<seed_boards>},
    {"detect_board", kMain, &run_command<detect_board>, {"url"}},
    {"list_boards", kTask, &run_command<list_boards>},
    {"add_board", kTask, &run_command<add_board>, {"provider", "slug", "company"}},
    {"remove_board", kTask, &run_command<remove_board>, {"id"}},
    {"set_board_enabled", kTask, &run_command<set_board_enabled>, {"id", "enabled"}},
    {"scan_all", kTask, &run_command<scan_all>},
    {"source_key_status", kMain, &run_command<source_key_status>},
    {"save_adzuna_key", kMain, &run_command<save_adzuna_key>, {"appId", "appKey"}},
    {"delete_adzuna_key", kMain, &run_command<delete_adzuna_key>},
    {"delete_api_key", kMain, &run_command<delete_api_key>, {"provider"}},
    {"get_profile", kTask, &run_command<get_profile>},
    {"save_profile", kTask, &run_command<save_profile>, {"profile"}},
    {"import_resume", kTask, &run_command<import_resume>, {"path", "text"}},
    {"get_ai_settings", kTask, &run_command<get_ai_settings>},
    {"save_ai_settings", kTask, &run_command<save_ai_settings>, {"config", "apiKey"}},
    {"token_usage", kTask, &run_command<token_usage>},
    {"latest_evaluation", kTask, &run_command<latest_evaluation>, {"jobId"}},
    {"evaluate_job", kTask, &run_command<evaluate_job>, {"jobId"}},
    {"followups", kTask, &run_command<followups>},
    {"followup_history", kTask, &run_command<followup_history>, {"jobId"}},
    {"followup_log", kTask, &run_command<followup_log>, {"jobId", "kind", "channel", "note"}},
    {"followup_delete", kTask, &run_command<followup_delete>, {"id"}},
    {"followup_snooze", kTask, &run_command<followup_snooze>, {"jobId", "days"}},
    {"followup_set_off", kTask, &run_command<followup_set_off>, {"jobId", "off"}},
    {"save_followup_settings", kTask, &run_command<save_followup_settings>, {"settings"}},
    {"followup_draft", kTask, &run_command<followup_draft>, {"jobId", "action", "notes"}},
    {"resume_load", kTask, &run_command<resume_load>, {"jobId"}},
    {"resume_save", kTask, &run_command<resume_save>, {"jobId", "doc", "template"}},
    {"resume_render", kTask, &run_command<resume_render>, {"doc", "template"}},
    {"resume_ats", kTask, &run_command<resume_ats>, {"jobId", "doc", "template"}},
    {"resume_export", kTask, &run_command<resume_export>, {"req"}},
    {"resume_tailor", kTask, &run_command<resume_tailor>, {"jobId"}},
    {"letter_load", kTask, &run_command<letter_load>, {"jobId"}},
    {"letter_save", kTask, &run_command<letter_save>, {"jobId", "doc", "template"}},
    {"letter_render", kTask, &run_command<letter_render>, {"jobId", "doc", "template"}},
    {"letter_export", kTask, &run_command<letter_export>, {"req"}},
    {"letter_write", kTask, &run_command<letter_write>, {"jobId"}},
};

}  // namespace

std::span<const Command> command_table() {
  return kCommands;
}

}  // namespace marrowin
