#include "sources/board_validation.h"

#include <string>

#include "sources/adzuna_search.h"
#include "sources/board_text.h"
#include "sources/provider_ids.h"
#include "sources/workday_board.h"

namespace marrowin {

Result<void, SourceError> validate_board(std::string_view provider, std::string_view board) {
  const auto known = provider_from_id(provider);
  if (!known)
    return Err{SourceError::unknown_provider(std::string(provider))};
  switch (*known) {
    case SourceProvider::Adzuna:
      TRY(is_valid_search(board));
      TRY(parse_adzuna_search(board));
      return {};
    case SourceProvider::Workday:
      TRY(parse_workday_board(board));
      return {};
    default:
      break;
  }
  return provider_kind(*known) == ProviderKind::Search ? is_valid_search(board)
                                                       : is_valid_slug(board);
}

}  // namespace marrowin
