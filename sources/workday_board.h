// A followed Workday board's text, "tenant.wdN.site", and the addresses made
// from it. Every Workday careers host is the tenant and the wd label in front
// of the Workday tenant domain.
//
//   auto board = TRY(parse_workday_board("acme.wd5.Careers"));
//   workday_origin(board)    // "https://acme.wd5.myworkdayjobs.com"
//   workday_base_url(board)  // ".../wday/cxs/acme/Careers"
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/result.h"
#include "sources/source_error.h"

namespace marrowin {

// Views into the board text it was parsed from, which must outlive it.
struct WorkdayBoard {
  std::string_view tenant;
  std::string_view wd;
  std::string_view site;
  bool operator==(const WorkdayBoard&) const = default;
};

// The text must pass the slug check, then split at its first two "." into a
// non-empty tenant, a label starting with "wd" and a non-empty site without
// ".". Fails with the invalid-board error carrying the whole text.
Result<WorkdayBoard, SourceError> parse_workday_board(std::string_view board);

std::string workday_origin(const WorkdayBoard& board);

// The board's job-service root: the list is this and "/jobs", one job this
// and "/job/" and the posting's path.
std::string workday_base_url(const WorkdayBoard& board);

// A language and region such as en-US.
bool is_locale_segment(std::string_view segment);

// The board text of a careers-page link, from its lower-case host and its
// non-empty path segments; none when the link is no Workday board.
std::optional<std::string> workday_board_from_url(std::string_view host,
                                                  const std::vector<std::string_view>& segments);

}  // namespace marrowin
