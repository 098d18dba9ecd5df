#include "apps/desktop/src/bridge/command_table.h"

#include <vector>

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
#include "apps/desktop/src/letter_cmds/letter_write.h"
#include "apps/desktop/src/resume_cmds/resume_commands.h"

namespace marrowin {

// Each command module declares its own rows and the table joins them.
// Command names are unique, so the order of the rows changes no lookup.
std::span<const Command> command_table() {
  static const std::vector<Command> table = [] {
    std::vector<Command> joined;
    for (const std::span<const Command> rows :
         {job_command_rows(), board_command_rows(), key_command_rows(), profile_command_rows(),
          import_command_rows(), ai_settings_command_rows(), evaluate_command_rows(),
          followup_command_rows(), followup_message_command_rows(), resume_command_rows(),
          letter_command_rows(), letter_write_command_rows()}) {
      joined.insert(joined.end(), rows.begin(), rows.end());
    }
    return joined;
  }();
  return table;
}

}  // namespace marrowin
