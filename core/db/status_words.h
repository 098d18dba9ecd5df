// The words under which statuses are stored, and the lenient reading of a
// stored word: English and Spanish synonyms, any letter case, surrounding
// white space ignored.
//
//   status_word(Status::Applied)        -> "applied"
//   parse_status_word("  Aplicada ")    -> Status::Applied
//   parse_status_word("archived")       -> none
#pragma once

#include <optional>
#include <string_view>

#include "core/records/job.h"

namespace marrowin {

std::string_view status_word(Status status);

std::optional<Status> parse_status_word(std::string_view text);

}  // namespace marrowin
