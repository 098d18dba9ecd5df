// The Arbeitsagentur: the job search of the German federal employment
// agency. Its answer holds only a summary of each offer, so a short German
// description is composed from the offer's facts and points to the full
// text on the linked page.
//
//   auto postings = fetch_arbeitsagentur(client, "Entwickler @ Köln");
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/records/record.h"
#include "sources/board_fetch.h"

namespace marrowin {
namespace arbeitsagentur {

// The address of a place. The member names are the service's keys.
struct Adresse {
  std::optional<std::string> ort;   // the town
  std::optional<std::string> land;  // the country, in capitals
};

// One place of work.
struct Lokation {
  std::optional<Adresse> adresse;
};

// One job offer.
struct Offer {
  std::optional<std::string> referenznummer;
  std::optional<std::string> stellenangebotsTitel;
  std::optional<std::string> firma;
  std::optional<std::string> hauptberuf;
  std::vector<Lokation> stellenlokationen;
  bool homeofficemoeglich = false;
  bool arbeitszeitVollzeit = false;
  std::optional<std::string> vertragsdauer;  // a code word such as "UNBEFRISTET"
  std::optional<std::string> externeUrl;
  std::optional<std::string> datumErsteVeroeffentlichung;
};

// The whole answer.
struct Results {
  std::vector<Offer> ergebnisliste;
};

}  // namespace arbeitsagentur

template <>
struct RecordOf<arbeitsagentur::Adresse> {
  static constexpr std::string_view name = "Adresse";
  static constexpr auto fields =
      std::tuple{field("ort", &arbeitsagentur::Adresse::ort, Reading::Optional),
                 field("land", &arbeitsagentur::Adresse::land, Reading::Optional)};
};

template <>
struct RecordOf<arbeitsagentur::Lokation> {
  static constexpr std::string_view name = "Lokation";
  static constexpr auto fields =
      std::tuple{field("adresse", &arbeitsagentur::Lokation::adresse, Reading::Optional)};
};

template <>
struct RecordOf<arbeitsagentur::Offer> {
  using O = arbeitsagentur::Offer;
  static constexpr std::string_view name = "Offer";
  static constexpr auto fields = std::tuple{
      field("referenznummer", &O::referenznummer, Reading::Optional),
      field("stellenangebotsTitel", &O::stellenangebotsTitel, Reading::Optional),
      field("firma", &O::firma, Reading::Optional),
      field("hauptberuf", &O::hauptberuf, Reading::Optional),
      field("stellenlokationen", &O::stellenlokationen, Reading::Default),
      field("homeofficemoeglich", &O::homeofficemoeglich, Reading::Default),
      field("arbeitszeitVollzeit", &O::arbeitszeitVollzeit, Reading::Default),
      field("vertragsdauer", &O::vertragsdauer, Reading::Optional),
      field("externeUrl", &O::externeUrl, Reading::Optional),
      field("datumErsteVeroeffentlichung", &O::datumErsteVeroeffentlichung, Reading::Optional)};
};

template <>
struct RecordOf<arbeitsagentur::Results> {
  static constexpr std::string_view name = "Results";
  static constexpr auto fields =
      std::tuple{field("ergebnisliste", &arbeitsagentur::Results::ergebnisliste, Reading::Default)};
};

// The client id that the job-search service asks every caller to send. It
// is a setting: this is its default, and the caller may pass another.
inline constexpr std::string_view kArbeitsagenturDefaultClientId = "pfannkuch-morgenst";

JsonResult<arbeitsagentur::Results> read_arbeitsagentur_results(std::string_view body);

// None for an offer without a reference number of ASCII letters, digits and
// "-" (it goes into a page address) or without a title.
std::optional<JobPosting> map_arbeitsagentur_offer(arbeitsagentur::Offer offer,
                                                   std::string_view search);

SourceResult<Postings> fetch_arbeitsagentur(
    HttpClient& client, std::string_view search,
    std::string_view client_id = kArbeitsagenturDefaultClientId);

}  // namespace marrowin
