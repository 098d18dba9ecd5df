#include "sources/board_fetch.h"

#include <array>

#include "sources/ashby.h"
#include "sources/greenhouse.h"
#include "sources/lever.h"
#include "sources/personio.h"
#include "sources/recruitee.h"
#include "sources/remotive.h"
#include "sources/smartrecruiters.h"
#include "sources/teamtailor.h"
#include "sources/workable.h"
#include "sources/workday.h"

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
    ProviderRow{"lever",
                [](const BoardInput& input) { return fetch_lever(input, LeverRegion::Global); }},
    ProviderRow{"lever_eu",
                [](const BoardInput& input) { return fetch_lever(input, LeverRegion::Eu); }},
    ProviderRow{"ashby", fetch_ashby},
    ProviderRow{"workday", fetch_workday},
    ProviderRow{"smartrecruiters", fetch_smartrecruiters},
    ProviderRow{"workable", fetch_workable},
    ProviderRow{"recruitee", fetch_recruitee},
    ProviderRow{"personio", fetch_personio},
    ProviderRow{"teamtailor", fetch_teamtailor},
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
