// Lever boards: one request for all postings of a board, on the global or
// the EU postings host. Both variants map alike and name the source "lever".
//
//   auto postings = fetch_lever(input, LeverRegion::Eu);
#pragma once

#include "sources/board_fetch.h"

namespace marrowin {

enum class LeverRegion { Global, Eu };

SourceResult<Postings> fetch_lever(const BoardInput& input, LeverRegion region);

}  // namespace marrowin
