// SmartRecruiters boards: a company's postings asked for page by page (100
// a page, at most 5 pages), and the job ad of one posting, whose text the
// list leaves out.
//
//   auto postings = fetch_smartrecruiters(input);
//   auto text = fetch_smartrecruiters_description(client, "acme", job_url);
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sources/board_fetch.h"

namespace marrowin {

SourceResult<Postings> fetch_smartrecruiters(const BoardInput& input);

// The plain text of a stored SmartRecruiters job from its posting's job ad:
// the company description, job description, qualifications and additional
// information, a blank line between them. The posting id is read from the
// job's address, which the adapter wrote; an address that yields none sends
// nothing and gives none, as does a job ad without text.
SourceResult<std::optional<std::string>> fetch_smartrecruiters_description(HttpClient& client,
                                                                           std::string_view board,
                                                                           std::string_view url);

}  // namespace marrowin
