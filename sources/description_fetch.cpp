#include "sources/description_fetch.h"

#include <algorithm>

#include "sources/provider_ids.h"
#include "sources/smartrecruiters.h"
#include "sources/workday.h"

namespace marrowin {

Result<std::optional<std::string>, SourceError> fetch_description(HttpClient& client,
                                                                  std::string_view source,
                                                                  std::string_view board,
                                                                  std::string_view url) {
  const auto provider = provider_from_id(source);
  if (!provider || !fetches_description(*provider))
    return std::optional<std::string>();
  switch (*provider) {
    case SourceProvider::SmartRecruiters:
      return fetch_smartrecruiters_description(client, board, url);
    case SourceProvider::Workday:
      return fetch_workday_description(client, board, url);
    default:
      break;
  }
  // Not reached while the assertion below holds.
  return std::optional<std::string>();
}

static_assert(std::ranges::count(kProviderIds, Description::FromDetail,
                                 &ProviderIdRow::description) == 2,
              "every provider whose description comes from its detail has a case above");

}  // namespace marrowin
