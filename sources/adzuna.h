// Adzuna: a job search of one country's edition, with the user's own
// credentials. A saved search is a country code, ":", keywords and
// optionally "@" and a place ("de:designer @ Berlin"); salaries are given in
// the country's currency.
//
//   auto postings = fetch_adzuna(client, "gb:rust", AdzunaSecret{"id", "key"});
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/json/value.h"
#include "core/records/adzuna_secret.h"
#include "core/records/record.h"
#include "sources/board_fetch.h"

namespace marrowin {
namespace adzuna {

// A company or a place. The member names are the service's keys.
struct Named {
  std::optional<std::string> display_name;
};

// A category.
struct Labelled {
  std::optional<std::string> label;
};

// One ad of the answer.
struct Ad {
  std::optional<std::string> id;
  std::optional<std::string> title;
  std::optional<std::string> description;  // HTML
  std::optional<std::string> created;
  std::optional<std::string> redirect_url;
  std::optional<Named> company;
  std::optional<Named> location;
  std::optional<Labelled> category;
  std::optional<std::string> contract_time;
  std::optional<double> salary_min;
  std::optional<double> salary_max;
  // Held as sent: only the text "1" and the whole number 1 mean "predicted".
  std::optional<JsonValue> salary_is_predicted;
};

// The whole answer.
struct Results {
  std::vector<Ad> results;
};

}  // namespace adzuna

template <>
struct RecordOf<adzuna::Named> {
  static constexpr std::string_view name = "Named";
  static constexpr auto fields =
      std::tuple{field("display_name", &adzuna::Named::display_name, Reading::Optional)};
};

template <>
struct RecordOf<adzuna::Labelled> {
  static constexpr std::string_view name = "Labelled";
  static constexpr auto fields =
      std::tuple{field("label", &adzuna::Labelled::label, Reading::Optional)};
};

template <>
struct RecordOf<adzuna::Ad> {
  using A = adzuna::Ad;
  static constexpr std::string_view name = "Ad";
  static constexpr auto fields =
      std::tuple{field("id", &A::id, Reading::Optional),
                 field("title", &A::title, Reading::Optional),
                 field("description", &A::description, Reading::Optional),
                 field("created", &A::created, Reading::Optional),
                 field("redirect_url", &A::redirect_url, Reading::Optional),
                 field("company", &A::company, Reading::Optional),
                 field("location", &A::location, Reading::Optional),
                 field("category", &A::category, Reading::Optional),
                 field("contract_time", &A::contract_time, Reading::Optional),
                 field("salary_min", &A::salary_min, Reading::Optional),
                 field("salary_max", &A::salary_max, Reading::Optional),
                 field("salary_is_predicted", &A::salary_is_predicted, Reading::Optional)};
};

template <>
struct RecordOf<adzuna::Results> {
  static constexpr std::string_view name = "Results";
  static constexpr auto fields =
      std::tuple{field("results", &adzuna::Results::results, Reading::Default)};
};

JsonResult<adzuna::Results> read_adzuna_results(std::string_view body);

// None for an ad without an https link to the Adzuna site or without a
// title. `currency` is that of the search's country.
std::optional<JobPosting> map_adzuna_ad(adzuna::Ad ad, std::string_view search,
                                        std::string_view currency);

// Checks the search text, then that credentials are stored, then the
// country. The credentials travel in the request's query, which no error
// text shows.
SourceResult<Postings> fetch_adzuna(HttpClient& client, std::string_view search,
                                    const std::optional<AdzunaSecret>& credentials);

}  // namespace marrowin
