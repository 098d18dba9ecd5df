#include "sources/board_validation.h"

#include <string>

#include "sources/adzuna_spec.h"
#include "sources/board_text.h"
#include "sources/catalogue.h"
#include "sources/workday_board.h"

namespace marrowin {

Result<void, SourceError> validate_board(std::string_view provider, std::string_view board) {
  const ProviderInfo* row = find_provider(provider);
  if (!row)
    return Err{SourceError::unknown_provider(std::string(provider))};
  if (row->id == "adzuna") {
    TRY(is_valid_search(board));
    TRY(parse_adzuna_spec(board));
    return {};
  }
  if (row->id == "workday") {
    TRY(parse_workday_board(board));
    return {};
  }
  return row->kind == kSearchKind ? is_valid_search(board) : is_valid_slug(board);
}

}  // namespace marrowin
