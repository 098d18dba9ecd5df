// Teamtailor boards: the company's jobs as one RSS feed on its own
// subdomain, read element by element without a document tree.
//
//   auto postings = fetch_teamtailor(input);
//   auto postings = map_teamtailor_feed(rss, "acme", "Acme");
#pragma once

#include <string_view>

#include "sources/board_fetch.h"

namespace marrowin {

SourceResult<Postings> fetch_teamtailor(const BoardInput& input);

// One posting per item with an https link and a title; never fails.
Postings map_teamtailor_feed(std::string_view rss, std::string_view slug, std::string_view company);

}  // namespace marrowin
