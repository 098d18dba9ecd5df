// The followed boards and saved searches that "Check for new jobs" reads.
#pragma once

#include <cstdint>
#include <vector>

#include "apps/desktop/src/command.h"
#include "core/records/board.h"

namespace marrowin {

CommandResult<std::vector<BoardRow>> list_boards(CommandContext& ctx);
CommandResult<Done> remove_board(CommandContext& ctx, std::int64_t id);
CommandResult<Done> set_board_enabled(CommandContext& ctx, std::int64_t id, bool enabled);
CommandResult<ScanSummary> scan_all(CommandContext& ctx);

}  // namespace marrowin
