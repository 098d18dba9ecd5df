// The followed boards and saved searches that "Check for new jobs" reads.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "apps/desktop/src/command_types/command.h"
#include "core/records/board.h"

namespace marrowin {

CommandResult<std::vector<ProviderInfo>> providers(CommandContext& ctx);
CommandResult<std::vector<SeedBoard>> seed_boards(CommandContext& ctx);
CommandResult<std::optional<BoardRef>> detect_board(CommandContext& ctx, std::string url);
CommandResult<std::vector<BoardRow>> list_boards(CommandContext& ctx);
CommandResult<std::int64_t> add_board(CommandContext& ctx, std::string provider, std::string slug,
                                      std::string company);
CommandResult<Done> remove_board(CommandContext& ctx, std::int64_t id);
CommandResult<Done> set_board_enabled(CommandContext& ctx, std::int64_t id, bool enabled);
CommandResult<ScanSummary> scan_all(CommandContext& ctx);

// The board and scan commands' rows of the command table.
std::span<const Command> board_command_rows();

}  // namespace marrowin
