#include "sources/description_fetch.h"

#include "sources/smartrecruiters.h"
#include "sources/workday.h"

namespace marrowin {

Result<std::optional<std::string>, SourceError> fetch_description(HttpClient& client,
                                                                  std::string_view source,
                                                                  std::string_view board,
                                                                  std::string_view url) {
  if (source == "smartrecruiters")
    return fetch_smartrecruiters_description(client, board, url);
  if (source == "workday")
    return fetch_workday_description(client, board, url);
  return std::optional<std::string>();
}

}  // namespace marrowin
