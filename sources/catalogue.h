// The catalogue of job sources: every provider the program can follow
// (provider_ids.h), with what the user interface shows of it, in the order
// it lists them.
//
// A provider is either a company job board, followed by the company's slug,
// or a job search service, followed by a saved search. The list is constant
// data; the providers command returns it as it stands and the board check
// looks a provider's kind up in it.
//
//   const ProviderInfo* row = find_provider("lever");  // row->kind == "board"
#pragma once

#include <string_view>
#include <vector>

#include "core/records/board.h"
#include "sources/provider_ids.h"

namespace marrowin {

inline constexpr std::string_view kBoardKind = "board";
inline constexpr std::string_view kSearchKind = "search";

// The 18 providers, in display order.
const std::vector<ProviderInfo>& provider_catalogue();

// The row whose id equals `id` exactly (ids are lower case), or null.
const ProviderInfo* find_provider(std::string_view id);

}  // namespace marrowin
