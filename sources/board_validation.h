// The check a new board passes before it is stored.
//
// The provider must be in the catalogue; the board text must then pass the
// checks that the board fetch runs again before every request: the slug
// check for a company board, the saved-search check for a search service, and
// for Workday and Adzuna the parsers of their own board texts.
//
//   validate_board("workday", "acme.wd5.Careers")  // success
//   validate_board("Greenhouse", "acme")           // unknown provider
#pragma once

#include <string_view>

#include "core/base/result.h"
#include "sources/source_error.h"

namespace marrowin {

// Success, or the first failed check: the unknown-provider error carrying the
// id, or the invalid-board error of the board text check.
Result<void, SourceError> validate_board(std::string_view provider, std::string_view board);

}  // namespace marrowin
