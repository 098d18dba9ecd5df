/*
 * Runs one job search against Jobnet and turns the ads of the answer into postings. The search
 * text is checked first, then sent as a single request, and the JSON body is read into plain ad
 * records. Each ad is then mapped on its own, with the search text standing as the posting's
 * board.
 */
#include "sources/jobnet.h"

#include <algorithm>
#include <utility>

#include "core/base/ascii.h"
#include "core/base/utf8.h"
#include "sources/board_text.h"
#include "sources/provider_hosts.h"
#include "sources/provider_ids.h"
#include "sources/search_service.h"
#include "sources/text/html_text.h"
#include "sources/text/posted_date.h"
#include "sources/text/remote_mention.h"
#include "sources/wire.h"

namespace marrowin {
namespace {

namespace hosts = provider_hosts;

// The country that goes without saying in a Danish job search.
constexpr std::string_view kHomeCountry = "Danmark";

bool is_ad_id_char(char c) {
  return is_ascii_hex_digit(c) || c == '-';
}

// The id becomes part of a page address, so characters such as "/", "?" or "%" must not get
// through.
bool is_ad_id(std::string_view text) {
  return std::all_of(text.begin(), text.end(), is_ad_id_char);
}

// The postal district (even when empty), else the municipality, then the
// country unless it is Denmark.
std::string location_of(const jobnet::Ad& ad) {
  std::string place = ad.postalDistrictName ? *ad.postalDistrictName : ad.municipality.value_or("");
  // An ad that names no country is treated like a Danish one. The comparison is exact, so another
  // spelling of the country would be appended.
  if (!ad.country || *ad.country == kHomeCountry)
    return place;
  if (place.empty())
    return *ad.country;
  // "Malmö" with the country "Sverige" gives "Malmö, Sverige".
  return place + ", " + *ad.country;
}

// The ad's own https link, else its page on the public site.
std::string page_of(jobnet::Ad& ad) {
  if (ad.jobAdUrl && ad.jobAdUrl->starts_with("https://"))
    return std::move(*ad.jobAdUrl);
  std::string url = "https://";
  url += hosts::kJobnet;
  url += "/find-job/";
  // Needs an id that is present and already checked, which the caller ensures.
  url += *ad.jobAdId;
  return url;
}

}  // namespace

JsonResult<jobnet::Results> read_jobnet_results(std::string_view body) {
  return read_wire<jobnet::Results>(body);
}

std::optional<JobPosting> map_jobnet_ad(jobnet::Ad ad, std::string_view search) {
  if (!ad.jobAdId || !is_ad_id(*ad.jobAdId) || !ad.title)
    return std::nullopt;
  // This is a view into the ad's own title, so that string must stay untouched until the posting
  // has copied it.
  const std::string_view title = trim_white_space(*ad.title);
  if (title.empty())
    return std::nullopt;

  JobPosting posting;
  posting.source = provider_id(SourceProvider::Jobnet);
  posting.board = std::string(search);
  // Must come before the next line: that one moves the id away, and the built address would then
  // lack it.
  posting.url = page_of(ad);
  posting.external_id = std::move(ad.jobAdId);
  posting.company = std::move(ad.hiringOrgName).value_or("");
  posting.title = std::string(title);
  posting.location = location_of(ad);
  posting.remote = mentions_remote(posting.location);
  // The flag starts as false, so an ad that leaves it unset counts as full time.
  posting.employment_type = ad.workHourPartTime ? "Deltid" : "Fuldtid";
  posting.department = std::move(ad.occupation);
  posting.description = ad.description ? html_to_text(*ad.description) : std::string();
  posting.posted_at = ad.publicationDate ? parse_posted_date(*ad.publicationDate) : std::nullopt;
  return posting;
}

SourceResult<Postings> fetch_jobnet(HttpClient& client, std::string_view search) {
  TRY(is_valid_search(search));
  // Asks for the first page only, so one search requests at most 100 ads, ordered by publication
  // date.
  const std::string url = service_url(hosts::kJobnet, "/bff/FindJob/Search",
                                      {{"searchString", keywords_then_place(search)},
                                       {"resultsPerPage", "100"},
                                       {"pageNumber", "1"},
                                       {"orderType", "PublicationDate"}});
  // The service's own page sends this header with every search; the
  // search is sent the same way here.
  const HttpHeader headers[] = {{"x-csrf", "1"}};
  jobnet::Results answer =
      TRY(client.get_json_with_headers(url, hosts::kJobnetAllowed, headers, read_jobnet_results));
  return collect_postings(std::move(answer.jobAds),
                          [&](jobnet::Ad ad) { return map_jobnet_ad(std::move(ad), search); });
}

}  // namespace marrowin
