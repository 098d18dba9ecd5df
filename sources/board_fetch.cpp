#include "sources/board_fetch.h"

#include <array>

#include "sources/adzuna.h"
#include "sources/arbeitsagentur.h"
#include "sources/ashby.h"
#include "sources/greenhouse.h"
#include "sources/hackernews.h"
#include "sources/himalayas.h"
#include "sources/jobnet.h"
#include "sources/lever.h"
#include "sources/personio.h"
#include "sources/platsbanken.h"
#include "sources/recruitee.h"
#include "sources/remoteok.h"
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
    ProviderRow{"himalayas",
                [](const BoardInput& in) { return fetch_himalayas(in.client, in.board); }},
    ProviderRow{"remoteok",
                [](const BoardInput& in) { return fetch_remoteok(in.client, in.board); }},
    ProviderRow{"hackernews",
                [](const BoardInput& in) { return fetch_hackernews(in.client, in.board); }},
    ProviderRow{"adzuna",
                [](const BoardInput& in) { return fetch_adzuna(in.client, in.board, in.adzuna); }},
    ProviderRow{"arbeitsagentur",
                [](const BoardInput& in) {
                  return fetch_arbeitsagentur(in.client, in.board, in.arbeitsagentur_client_id);
                }},
    ProviderRow{"platsbanken",
                [](const BoardInput& in) { return fetch_platsbanken(in.client, in.board); }},
    ProviderRow{"jobnet", [](const BoardInput& in) { return fetch_jobnet(in.client, in.board); }},
};

}  // namespace

SourceResult<Postings> fetch_board(HttpClient& client, std::string_view provider,
                                   std::string_view board, std::string_view company,
                                   const std::optional<AdzunaSecret>& adzuna,
                                   std::string_view arbeitsagentur_client_id) {
  for (const ProviderRow& row : kProviders) {
    if (row.id == provider)
      return row.fetch(BoardInput{client, board, company, adzuna, arbeitsagentur_client_id});
  }
  return Err{SourceError::unknown_provider(std::string(provider))};
}

}  // namespace marrowin
