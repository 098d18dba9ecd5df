// The suggested boards built into the program: real employers with the
// provider and slug of their public job board, which the user interface
// offers as boards to follow.
//
// The list is seed_boards.json, placed in the executable at build time and
// read anew on each call, in the order of the file (by company name).
//
//   for (const SeedBoard& seed : parse_seed_boards()) offer(seed.company);
#pragma once

#include <string_view>
#include <vector>

#include "core/json/reader.h"
#include "core/records/board.h"

namespace marrowin {

// The embedded seed_boards.json, byte for byte.
std::string_view embedded_seed_boards_json();

// A JSON array of seed boards, each an object whose "provider", "slug" and
// "company" are required texts. The first element that cannot be read fails
// the whole list with the reader's error.
JsonResult<std::vector<SeedBoard>> read_seed_board_list(std::string_view json);

// The embedded list. It always reads; should a changed file not, the program
// stops with "valid seed_boards.json" and the reader's error, since that is a
// fault of the build and not of anything the user did.
std::vector<SeedBoard> parse_seed_boards();

}  // namespace marrowin
