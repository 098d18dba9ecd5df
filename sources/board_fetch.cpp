#include "sources/board_fetch.h"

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
#include "sources/provider_ids.h"
#include "sources/recruitee.h"
#include "sources/remoteok.h"
#include "sources/remotive.h"
#include "sources/smartrecruiters.h"
#include "sources/teamtailor.h"
#include "sources/workable.h"
#include "sources/workday.h"

namespace marrowin {
namespace {

SourceResult<Postings> fetch_provider(SourceProvider provider, const BoardInput& in) {
  switch (provider) {
    case SourceProvider::Greenhouse:
      return fetch_greenhouse(in.client, in.board, in.company);
    case SourceProvider::Lever:
      return fetch_lever(in, LeverRegion::Global);
    case SourceProvider::LeverEu:
      return fetch_lever(in, LeverRegion::Eu);
    case SourceProvider::Ashby:
      return fetch_ashby(in);
    case SourceProvider::Workday:
      return fetch_workday(in);
    case SourceProvider::SmartRecruiters:
      return fetch_smartrecruiters(in);
    case SourceProvider::Workable:
      return fetch_workable(in);
    case SourceProvider::Recruitee:
      return fetch_recruitee(in);
    case SourceProvider::Personio:
      return fetch_personio(in);
    case SourceProvider::Teamtailor:
      return fetch_teamtailor(in);
    case SourceProvider::Remotive:
      return fetch_remotive(in.client, in.board);
    case SourceProvider::Himalayas:
      return fetch_himalayas(in.client, in.board);
    case SourceProvider::RemoteOk:
      return fetch_remoteok(in.client, in.board);
    case SourceProvider::HackerNews:
      return fetch_hackernews(in.client, in.board);
    case SourceProvider::Adzuna:
      return fetch_adzuna(in.client, in.board, in.adzuna);
    case SourceProvider::Arbeitsagentur:
      return fetch_arbeitsagentur(in.client, in.board, in.arbeitsagentur_client_id);
    case SourceProvider::Platsbanken:
      return fetch_platsbanken(in.client, in.board);
    case SourceProvider::Jobnet:
      return fetch_jobnet(in.client, in.board);
  }
  // Not reached: the switch names every provider.
  return Err{SourceError::unknown_provider(std::string())};
}

}  // namespace

SourceResult<Postings> fetch_board(HttpClient& client, std::string_view provider,
                                   std::string_view board, std::string_view company,
                                   const std::optional<AdzunaSecret>& adzuna,
                                   std::string_view arbeitsagentur_client_id) {
  // Any other id, also one in another letter case, is an unknown provider.
  const auto known = provider_from_id(provider);
  if (!known)
    return Err{SourceError::unknown_provider(std::string(provider))};
  return fetch_provider(*known,
                        BoardInput{client, board, company, adzuna, arbeitsagentur_client_id});
}

}  // namespace marrowin
