// Workday boards: the jobs list of a tenant's careers site, asked for page
// by page (20 postings a page, at most 10 pages), and the detail of one
// posting, whose description the list leaves out.
//
//   auto postings = fetch_workday(input);
//   auto text = fetch_workday_description(client, "acme.wd5.Careers", job_url);
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/base/time.h"
#include "sources/board_fetch.h"

namespace marrowin {

SourceResult<Postings> fetch_workday(const BoardInput& input);

// A posting's age in words ("Posted 3 Days Ago", "Posted Yesterday") as the
// time it was posted, counted back from `now`. None for no text, for a text
// that names no age, and for an age that reaches past what a Timestamp holds.
std::optional<Timestamp> workday_posted_at(const std::optional<std::string>& posted_on,
                                           Timestamp now);

// The plain text of a stored Workday job, from its posting's detail: the
// time type, a blank line, then the description. None when the job's
// address is not a posting of this board's site (nothing is sent) or when
// the detail holds no text.
SourceResult<std::optional<std::string>> fetch_workday_description(HttpClient& client,
                                                                   std::string_view board,
                                                                   std::string_view url);

}  // namespace marrowin
