#include "apps/desktop/src/commands/board_commands.h"

#include "apps/desktop/src/command_types/command_adapter.h"
#include "apps/desktop/src/command_types/command_errors.h"
#include "apps/desktop/src/commands/scan.h"
#include "apps/desktop/src/lib/app_state.h"
#include "apps/desktop/src/lib/keychain.h"
#include "core/base/utf8.h"
#include "core/db/boards.h"
#include "core/db/settings.h"
#include "sources/board_detection.h"
#include "sources/board_fetch.h"
#include "sources/board_validation.h"
#include "sources/catalogue.h"
#include "sources/seed_boards.h"

namespace marrowin {

CommandResult<std::vector<ProviderInfo>> providers(CommandContext&) {
  return provider_catalogue();
}

CommandResult<std::vector<SeedBoard>> seed_boards(CommandContext&) {
  return parse_seed_boards();
}

CommandResult<std::optional<BoardRef>> detect_board(CommandContext&, std::string url) {
  return board_from_url(url);
}

CommandResult<std::int64_t> add_board(CommandContext& ctx, std::string provider, std::string slug,
                                      std::string company) {
  const std::string board(trim_white_space(slug));
  if (auto valid = validate_board(provider, board); !valid) {
    if (valid.error().kind == SourceErrorKind::UnknownProvider) {
      return Err{"Unknown source " + provider};
    }
    return Err{std::string(
        "That doesn't look like a valid board or search. Check the link or keywords and try "
        "again.")};
  }
  std::string name(trim_white_space(company));
  if (name.empty())
    name = board;
  return answer_db(upsert_board(ctx.state.db, provider, board, name));
}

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

namespace {

// The Arbeitsagentur client id: the setting when it holds one, else the
// default. A failing read is no reason to stop a scan.
std::string arbeitsagentur_client_id(const DbPool& db) {
  auto stored = get_setting(db, kArbeitsagenturClientIdSetting);
  if (stored && *stored && !is_blank(**stored))
    return std::string(trim_white_space(**stored));
  return std::string(kArbeitsagenturDefaultClientId);
}

}  // namespace

CommandResult<ScanSummary> scan_all(CommandContext& ctx) {
  // Read once per scan and only read by its fetches, which all end before
  // the scan returns.
  const auto adzuna = load_adzuna_secret(*ctx.state.credentials);
  const std::string client_id = arbeitsagentur_client_id(ctx.state.db);
  const HttpClient& client = *ctx.state.source_client;
  return scan_boards(
      ctx.state.db, ctx.state.threads.fetches,
      [&](const BoardRow& board, const std::stop_token& stop) {
        HttpClient stoppable = client.stopped_by(stop);
        return fetch_board(stoppable, board.provider, board.slug, board.company, adzuna, client_id);
      },
      ctx.events, ctx.state.stop.get_token());
}

namespace {

const Command kRows[] = {
    {"providers", RunsOn::MainThread, &run_command<providers>},
    {"seed_boards", RunsOn::MainThread, &run_command<seed_boards>},
    {"detect_board", RunsOn::MainThread, &run_command<detect_board>, {"url"}},
    {"list_boards", RunsOn::TaskPool, &run_command<list_boards>},
    {"add_board", RunsOn::TaskPool, &run_command<add_board>, {"provider", "slug", "company"}},
    {"remove_board", RunsOn::TaskPool, &run_command<remove_board>, {"id"}},
    {"set_board_enabled", RunsOn::TaskPool, &run_command<set_board_enabled>, {"id", "enabled"}},
    {"scan_all", RunsOn::WaitingPool, &run_command<scan_all>},
};

}  // namespace

std::span<const Command> board_command_rows() {
  return kRows;
}

}  // namespace marrowin
