#include "sources/adzuna.h"

#include <algorithm>
#include <utility>

#include "sources/adzuna_search.h"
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

// Ads link to the public site of any national edition, over https only.
bool is_site_link(std::string_view url) {
  return url.starts_with(hosts::kAdzunaSitePrefix);
}

// The service marks an estimated salary with the text "1" or the number 1;
// 1.0, true or " 1" do not count.
bool is_predicted(const std::optional<JsonValue>& flag) {
  if (!flag)
    return false;
  if (flag->is_string())
    return flag->get_ref<const std::string&>() == "1";
  if (flag->is_number_unsigned())
    return flag->get<std::uint64_t>() == 1;
  if (flag->is_number_integer())
    return flag->get<std::int64_t>() == 1;
  return false;
}

std::optional<Salary> salary_of(const adzuna::Ad& ad, std::string_view currency) {
  if (is_predicted(ad.salary_is_predicted) || (!ad.salary_min && !ad.salary_max))
    return std::nullopt;
  return Salary{ad.salary_min, ad.salary_max, std::string(currency), "year"};
}

std::string display_name(std::optional<adzuna::Named>& named) {
  if (!named || !named->display_name)
    return {};
  return std::move(*named->display_name);
}

std::string search_url(std::string_view country, std::string_view rest,
                       const AdzunaSecret& credentials) {
  const SavedSearch saved = split_saved_search(rest);
  std::vector<FormPair> query = {{"app_id", credentials.app_id},
                                 {"app_key", credentials.app_key},
                                 {"what", std::string(saved.keywords)},
                                 {"results_per_page", "50"},
                                 {"max_days_old", "30"},
                                 {"sort_by", "date"}};
  if (saved.place)
    query.push_back({"where", std::string(*saved.place)});
  std::string path = "/v1/api/jobs/";
  path += country;
  path += "/search/1";
  return service_url(hosts::kAdzunaApi, path, query);
}

}  // namespace

JsonResult<adzuna::Results> read_adzuna_results(std::string_view body) {
  return read_wire<adzuna::Results>(body);
}

std::optional<JobPosting> map_adzuna_ad(adzuna::Ad ad, std::string_view search,
                                        std::string_view currency) {
  if (!ad.redirect_url || !is_site_link(*ad.redirect_url) || !ad.title)
    return std::nullopt;
  std::string title = html_to_text(*ad.title);
  if (title.empty())
    return std::nullopt;

  JobPosting posting;
  posting.source = provider_id(SourceProvider::Adzuna);
  posting.board = std::string(search);
  posting.external_id = std::move(ad.id);
  posting.url = std::move(*ad.redirect_url);
  posting.company = display_name(ad.company);
  posting.title = std::move(title);
  posting.location = display_name(ad.location);
  posting.remote = mentions_remote(posting.location);
  if (ad.contract_time) {
    std::replace(ad.contract_time->begin(), ad.contract_time->end(), '_', ' ');
    posting.employment_type = std::move(ad.contract_time);
  }
  if (ad.category)
    posting.department = std::move(ad.category->label);
  posting.description = ad.description ? html_to_text(*ad.description) : std::string();
  posting.salary = salary_of(ad, currency);
  posting.posted_at = ad.created ? parse_posted_date(*ad.created) : std::nullopt;
  return posting;
}

SourceResult<Postings> fetch_adzuna(HttpClient& client, std::string_view search,
                                    const std::optional<AdzunaSecret>& credentials) {
  TRY(is_valid_search(search));
  if (!credentials)
    return Err{SourceError::missing_key("Adzuna")};
  const AdzunaSearch parsed = TRY(parse_adzuna_search(search));
  const std::string url = search_url(parsed.country, parsed.rest, *credentials);
  adzuna::Results answer = TRY(client.get_json(url, hosts::kAdzunaAllowed, read_adzuna_results));
  return collect_postings(std::move(answer.results), [&](adzuna::Ad ad) {
    return map_adzuna_ad(std::move(ad), search, parsed.currency);
  });
}

}  // namespace marrowin
