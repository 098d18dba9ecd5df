#include "sources/board_fetch.h"

#include <array>

#include "sources/greenhouse.h"
#include "sources/remotive.h"

namespace marrowin {
namespace {

using ProviderFetch = SourceResult<Postings> (*)(const BoardInput& input);

struct ProviderRow {
  std::string_view id;
  ProviderFetch fetch;
};

// Every provider id with its fetch, compared exactly: any other id, also a
// different case, is an unknown provider.
constexpr std::array kProviders{
    ProviderRow{
        "greenhouse",
        [](const BoardInput& in) { return fetch_greenhouse(in.client, in.board, in.company); }},
    ProviderRow{"remotive",
                [](const BoardInput& in) { return fetch_remotive(in.client, in.board); }},
};

}  // namespace

SourceResult<Postings> fetch_board(HttpClient& client, std::string_view provider,
                                   std::string_view board, std::string_view company,
                                   const std::optional<AdzunaSecret>& adzuna) {
  for (const ProviderRow& row : kProviders) {
    if (row.id == provider) return row.fetch(BoardInput{client, board, company, adzuna});
  }
  return Err{SourceError::unknown_provider(std::string(provider))};
}

}  // namespace marrowin
