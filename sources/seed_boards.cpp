#include "sources/seed_boards.h"

#include <cstdio>
#include <cstdlib>

#include "core/base/embedded_file.h"
#include "core/records/json_io.h"

MARROWIN_DECLARE_EMBEDDED(marrowin_seed_boards_json)

namespace marrowin {

std::string_view embedded_seed_boards_json() {
  return MARROWIN_EMBEDDED(marrowin_seed_boards_json);
}

JsonResult<std::vector<SeedBoard>> read_seed_board_list(std::string_view json) {
  return read_text<std::vector<SeedBoard>>(json);
}

std::vector<SeedBoard> parse_seed_boards() {
  auto boards = read_seed_board_list(embedded_seed_boards_json());
  if (!boards) {
    std::fprintf(stderr, "valid seed_boards.json: %s\n", boards.error().message.c_str());
    std::abort();
  }
  return std::move(boards).release_value();
}

}  // namespace marrowin
