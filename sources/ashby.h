// Ashby boards: one request for the whole job board, pay ranges included.
//
//   auto postings = fetch_ashby(input);
#pragma once

#include "sources/board_fetch.h"

namespace marrowin {

SourceResult<Postings> fetch_ashby(const BoardInput& input);

}  // namespace marrowin
