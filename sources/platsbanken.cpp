/*
 * Runs one search against the job service and turns its ads into postings. fetch_platsbanken
 * checks the search text, builds the query URL and has the client parse the answer with
 * read_platsbanken_results. Each hit then goes to map_platsbanken_ad, which either turns it down
 * or fills a posting through the small helpers above it. The ad is passed by value so that its
 * texts can be moved out, which makes the order of some assignments matter.
 */
#include "sources/platsbanken.h"

#include <utility>

#include "core/base/ascii.h"
#include "core/base/unicode.h"
#include "core/base/utf8.h"
#include "sources/board_text.h"
#include "sources/provider_hosts.h"
#include "sources/provider_ids.h"
#include "sources/search_service.h"
#include "sources/text/posted_date.h"
#include "sources/wire.h"

namespace marrowin {
namespace {

namespace hosts = provider_hosts;

constexpr std::string_view kHttps = "https://";
constexpr std::string_view kSlash = "/";
constexpr std::string_view kSitePrefix = hosts::kJoined<kHttps, hosts::kPlatsbankenSite, kSlash>;
constexpr std::string_view kAdPagePath = "platsbanken/annonser/";
// The country that goes without saying in a Swedish job search.
constexpr std::string_view kHomeCountry = "Sverige";
constexpr std::string_view kRemoteWord = "distans";
constexpr std::string_view kRemotePlace = "Distans";

// Moves the text out of the ad, so a label can be taken this way only once.
std::optional<std::string> label_of(std::optional<platsbanken::Label>& label) {
  if (!label)
    return std::nullopt;
  return std::move(label->label);
}

bool is_remote(const std::optional<platsbanken::Label>& model) {
  if (!model || !model->label)
    return false;
  // Matched as a part of the lower-cased label, so "Distans" counts and so does a longer label
  // containing the word.
  return full_lowercase(*model->label).find(kRemoteWord) != std::string::npos;
}

// "Place, Country": the municipality, else the region, then the country
// unless it is Sweden. This service's own comma, not the place joiner.
std::string address_text(const std::optional<platsbanken::Address>& address) {
  if (!address)
    return {};
  std::vector<std::string> parts;
  const std::optional<std::string>& place =
      address->municipality ? address->municipality : address->region;
  if (place)
    parts.push_back(*place);
  // Göteborg with Sverige gives "Göteborg", while Oslo with Norge gives "Oslo, Norge".
  if (address->country && *address->country != kHomeCountry)
    parts.push_back(*address->country);
  return join_texts(parts, ", ");
}

std::string location_of(const platsbanken::Ad& ad, bool remote) {
  std::string location = address_text(ad.workplace_address);
  if (!remote)
    return location;
  // Without this case a remote ad with no address would start with a bare joiner.
  if (location.empty())
    return std::string(kRemotePlace);
  return location + std::string(kPlaceJoiner) + std::string(kRemotePlace);
}

// The ad's own page on the public site, else the site's page for its id.
std::string page_of(platsbanken::Ad& ad) {
  // The prefix ends in a slash, so a longer host name that merely begins with the site's name does
  // not match.
  if (ad.webpage_url && ad.webpage_url->starts_with(kSitePrefix))
    return std::move(*ad.webpage_url);
  return std::string(kSitePrefix) + std::string(kAdPagePath) + *ad.id;
}

std::string company_of(std::optional<platsbanken::Employer>& employer) {
  if (!employer)
    return {};
  if (employer->name)
    return std::move(*employer->name);
  // The workplace stands in only when the name is missing; with neither, the company is empty.
  return std::move(employer->workplace).value_or("");
}

std::string description_of(const std::optional<platsbanken::Text>& description) {
  if (!description || !description->text)
    return {};
  // Plain text already: markup in it is the employer's own and stays.
  return std::string(trim_white_space(*description->text));
}

}  // namespace

JsonResult<platsbanken::Results> read_platsbanken_results(std::string_view body) {
  return read_wire<platsbanken::Results>(body);
}

std::optional<JobPosting> map_platsbanken_ad(platsbanken::Ad ad, std::string_view search) {
  // The id may become part of the page address, and page_of dereferences it without a check of its
  // own.
  if (!ad.id || !is_ascii_digits(*ad.id))
    return std::nullopt;
  if (!ad.headline || trim_white_space(*ad.headline).empty())
    return std::nullopt;

  const bool remote = is_remote(ad.workplace_model);
  JobPosting posting;
  posting.source = provider_id(SourceProvider::Platsbanken);
  posting.board = std::string(search);
  // Must come before the id is moved out on the next line, because page_of may build the address
  // from it.
  posting.url = page_of(ad);
  posting.external_id = std::move(ad.id);
  posting.company = company_of(ad.employer);
  posting.title = std::move(*ad.headline);
  posting.location = location_of(ad, remote);
  posting.remote = remote;
  posting.employment_type = label_of(ad.employment_type);
  posting.department = label_of(ad.occupation_field);
  posting.description = description_of(ad.description);
  posting.posted_at = ad.publication_date ? parse_posted_date(*ad.publication_date) : std::nullopt;
  return posting;
}

SourceResult<Postings> fetch_platsbanken(HttpClient& client, std::string_view search) {
  TRY(is_valid_search(search));
  // One request is made and no further pages are asked for, so a search yields at most the 100
  // newest ads.
  const std::string url =
      service_url(hosts::kPlatsbankenApi, "/search",
                  {{"q", keywords_then_place(search)}, {"limit", "100"}, {"sort", "pubdate-desc"}});
  platsbanken::Results answer =
      TRY(client.get_json(url, hosts::kPlatsbankenAllowed, read_platsbanken_results));
  return collect_postings(std::move(answer.hits), [&](platsbanken::Ad ad) {
    return map_platsbanken_ad(std::move(ad), search);
  });
}

}  // namespace marrowin
