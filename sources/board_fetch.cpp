#include "sources/board_fetch.h"

#include <array>

namespace marrowin {
namespace {

using ProviderFetch = SourceResult<Postings> (*)(const BoardInput& input);

struct ProviderRow {
  std::string_view id;
  ProviderFetch fetch;
};

// Every provider id with its fetch, compared exactly: any other id, also a
// different case, is an unknown provider.
constexpr std::array<ProviderRow, 0> kProviders{};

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
