// Recruitee boards: one request for the offers on the company's own
// careers subdomain.
//
//   auto postings = fetch_recruitee(input);
#pragma once

#include "sources/board_fetch.h"

namespace marrowin {

SourceResult<Postings> fetch_recruitee(const BoardInput& input);

}  // namespace marrowin
