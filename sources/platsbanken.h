// Platsbanken: the job search of the Swedish public employment service.
// Keywords and place go as one query text, newest ads first; ads come with
// Swedish labels ("Distans" marks remote work).
//
//   auto postings = fetch_platsbanken(client, "utvecklare @ Göteborg");
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/records/record.h"
#include "sources/board_fetch.h"

namespace marrowin {
namespace platsbanken {

// The member names are the service's keys.
struct Text {
  std::optional<std::string> text;
};

struct Employer {
  std::optional<std::string> name;
  std::optional<std::string> workplace;
};

struct Address {
  std::optional<std::string> municipality;
  std::optional<std::string> region;
  std::optional<std::string> country;
};

// The label of a classification (employment type, workplace model, field).
struct Label {
  std::optional<std::string> label;
};

// One job ad; every key may be missing.
struct Ad {
  std::optional<std::string> id;
  std::optional<std::string> headline;
  std::optional<std::string> webpage_url;
  std::optional<Text> description;
  std::optional<Employer> employer;
  std::optional<Address> workplace_address;
  std::optional<Label> employment_type;
  std::optional<Label> workplace_model;
  std::optional<Label> occupation_field;
  std::optional<std::string> publication_date;
};

// The whole answer.
struct Results {
  std::vector<Ad> hits;
};

}  // namespace platsbanken

template <>
struct RecordOf<platsbanken::Text> {
  static constexpr std::string_view name = "Text";
  static constexpr auto fields =
      std::tuple{field("text", &platsbanken::Text::text, Reading::Optional)};
};

template <>
struct RecordOf<platsbanken::Employer> {
  static constexpr std::string_view name = "Employer";
  static constexpr auto fields =
      std::tuple{field("name", &platsbanken::Employer::name, Reading::Optional),
                 field("workplace", &platsbanken::Employer::workplace, Reading::Optional)};
};

template <>
struct RecordOf<platsbanken::Address> {
  using A = platsbanken::Address;
  static constexpr std::string_view name = "Address";
  static constexpr auto fields =
      std::tuple{field("municipality", &A::municipality, Reading::Optional),
                 field("region", &A::region, Reading::Optional),
                 field("country", &A::country, Reading::Optional)};
};

template <>
struct RecordOf<platsbanken::Label> {
  static constexpr std::string_view name = "Label";
  static constexpr auto fields =
      std::tuple{field("label", &platsbanken::Label::label, Reading::Optional)};
};

template <>
struct RecordOf<platsbanken::Ad> {
  using A = platsbanken::Ad;
  static constexpr std::string_view name = "Ad";
  static constexpr auto fields =
      std::tuple{field("id", &A::id, Reading::Optional),
                 field("headline", &A::headline, Reading::Optional),
                 field("webpage_url", &A::webpage_url, Reading::Optional),
                 field("description", &A::description, Reading::Optional),
                 field("employer", &A::employer, Reading::Optional),
                 field("workplace_address", &A::workplace_address, Reading::Optional),
                 field("employment_type", &A::employment_type, Reading::Optional),
                 field("workplace_model", &A::workplace_model, Reading::Optional),
                 field("occupation_field", &A::occupation_field, Reading::Optional),
                 field("publication_date", &A::publication_date, Reading::Optional)};
};

template <>
struct RecordOf<platsbanken::Results> {
  static constexpr std::string_view name = "Results";
  static constexpr auto fields =
      std::tuple{field("hits", &platsbanken::Results::hits, Reading::Default)};
};

JsonResult<platsbanken::Results> read_platsbanken_results(std::string_view body);

// None for an ad whose id is missing or holds anything but digits, and for
// one without a headline.
std::optional<JobPosting> map_platsbanken_ad(platsbanken::Ad ad, std::string_view search);

SourceResult<Postings> fetch_platsbanken(HttpClient& client, std::string_view search);

}  // namespace marrowin
