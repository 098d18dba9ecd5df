#include "apps/desktop/src/board_commands.h"

#include "apps/desktop/src/app_state.h"
#include "apps/desktop/src/command_errors.h"
#include "apps/desktop/src/keychain.h"
#include "apps/desktop/src/scan.h"
#include "core/db/boards.h"
#include "sources/board_fetch.h"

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

CommandResult<ScanSummary> scan_all(CommandContext& ctx) {
  // Read once per scan; every fetch gets its own copy.
  const auto adzuna = load_adzuna_secret(*ctx.state.credentials);
  HttpClient& client = *ctx.state.source_client;
  return scan_boards(
      ctx.state.db,
      [&client, adzuna](const BoardRow& board) {
        return fetch_board(client, board.provider, board.slug, board.company, adzuna);
      },
      ctx.events);
}

}  // namespace marrowin
