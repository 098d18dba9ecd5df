// Jobnet: the Danish public job service. Keywords and place go as one
// search text; ads name their employer and place, with Danish words for the
// working time ("Fuldtid", "Deltid").
//
//   auto postings = fetch_jobnet(client, "udvikler @ Aarhus");
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/records/record.h"
#include "sources/board_fetch.h"

namespace marrowin {
namespace jobnet {

// One job ad. The member names are the service's keys.
struct Ad {
  std::optional<std::string> jobAdId;  // hexadecimal digits and hyphens
  std::optional<std::string> title;
  std::optional<std::string> hiringOrgName;
  std::optional<std::string> occupation;
  std::optional<std::string> municipality;
  std::optional<std::string> postalDistrictName;
  std::optional<std::string> country;  // in Danish
  bool workHourPartTime = false;
  std::optional<std::string> jobAdUrl;
  std::optional<std::string> description;  // HTML
  std::optional<std::string> publicationDate;
};

// The whole answer.
struct Results {
  std::vector<Ad> jobAds;
};

}  // namespace jobnet

template <>
struct RecordOf<jobnet::Ad> {
  using A = jobnet::Ad;
  static constexpr std::string_view name = "Ad";
  static constexpr auto fields =
      std::tuple{field("jobAdId", &A::jobAdId, Reading::Optional),
                 field("title", &A::title, Reading::Optional),
                 field("hiringOrgName", &A::hiringOrgName, Reading::Optional),
                 field("occupation", &A::occupation, Reading::Optional),
                 field("municipality", &A::municipality, Reading::Optional),
                 field("postalDistrictName", &A::postalDistrictName, Reading::Optional),
                 field("country", &A::country, Reading::Optional),
                 field("workHourPartTime", &A::workHourPartTime, Reading::Default),
                 field("jobAdUrl", &A::jobAdUrl, Reading::Optional),
                 field("description", &A::description, Reading::Optional),
                 field("publicationDate", &A::publicationDate, Reading::Optional)};
};

template <>
struct RecordOf<jobnet::Results> {
  static constexpr std::string_view name = "Results";
  static constexpr auto fields =
      std::tuple{field("jobAds", &jobnet::Results::jobAds, Reading::Default)};
};

JsonResult<jobnet::Results> read_jobnet_results(std::string_view body);

// None for an ad whose id is missing or holds anything but hexadecimal
// digits and "-", and for one without a title.
std::optional<JobPosting> map_jobnet_ad(jobnet::Ad ad, std::string_view search);

SourceResult<Postings> fetch_jobnet(HttpClient& client, std::string_view search);

}  // namespace marrowin
