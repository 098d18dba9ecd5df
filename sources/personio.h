// Personio boards: the company's positions as one XML feed on its own
// subdomain of the German jobs domain, read element by element without a
// document tree.
//
//   auto postings = fetch_personio(input);
//   auto postings = map_personio_feed(xml, "acme", "Acme");
#pragma once

#include <string_view>

#include "sources/board_fetch.h"

namespace marrowin {

SourceResult<Postings> fetch_personio(const BoardInput& input);

// One posting per position with a numeric id and a name; never fails.
Postings map_personio_feed(std::string_view xml, std::string_view slug, std::string_view company);

}  // namespace marrowin
