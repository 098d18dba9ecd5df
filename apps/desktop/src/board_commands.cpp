#include "apps/desktop/src/board_commands.h"

#include "apps/desktop/src/app_state.h"
#include "apps/desktop/src/command_errors.h"
#include "core/db/boards.h"

namespace marrowin {

CommandResult<std::vector<BoardRow>> list_boards(CommandContext& ctx) {
  return answer_db(list_board_rows(ctx.state.db));
}

CommandResult<Done> remove_board(CommandContext& ctx, std::int64_t id) {
  TRY(answer_db(delete_board(ctx.state.db, id)));
  return Done{};
}

CommandResult<Done> set_board_enabled(CommandContext& ctx, std::int64_t id, bool enabled) {
  TRY(answer_db(update_board_enabled(ctx.state.db, id, enabled)));
  return Done{};
}

}  // namespace marrowin
