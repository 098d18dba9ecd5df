// Workable boards: one request for the account's widget listing with the
// job details. Entries that share a job link become one posting naming the
// places of all of them.
//
//   auto postings = fetch_workable(input);
#pragma once

#include "sources/board_fetch.h"

namespace marrowin {

SourceResult<Postings> fetch_workable(const BoardInput& input);

}  // namespace marrowin
