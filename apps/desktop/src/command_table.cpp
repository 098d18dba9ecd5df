#include "apps/desktop/src/command_table.h"

#include "apps/desktop/src/command_adapter.h"
#include "apps/desktop/src/key_commands.h"

namespace marrowin {
namespace {

// The commands, with their argument keys in reading order. Each joins the
// table when its body is built.
const Command kCommands[] = {
    {"source_key_status", RunsOn::MainThread, &run_command<source_key_status>},
    {"save_adzuna_key", RunsOn::MainThread, &run_command<save_adzuna_key>, {"appId", "appKey"}},
    {"delete_adzuna_key", RunsOn::MainThread, &run_command<delete_adzuna_key>},
    {"delete_api_key", RunsOn::MainThread, &run_command<delete_api_key>, {"provider"}},
};

}  // namespace

std::span<const Command> command_table() { return kCommands; }

}  // namespace marrowin
