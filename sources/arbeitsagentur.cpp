#include "sources/arbeitsagentur.h"

#include <algorithm>
#include <utility>

#include "core/base/ascii.h"
#include "core/base/unicode.h"
#include "core/base/utf8.h"
#include "sources/board_text.h"
#include "sources/provider_hosts.h"
#include "sources/provider_ids.h"
#include "sources/search_service.h"
#include "sources/text/posted_date.h"
#include "sources/text/remote_mention.h"
#include "sources/wire.h"

namespace marrowin {
namespace {

namespace hosts = provider_hosts;

// The country that goes without saying in a German job search.
constexpr std::string_view kHomeCountry = "DEUTSCHLAND";
constexpr std::string_view kHomeOffice = "Homeoffice m\xC3\xB6glich";
constexpr std::string_view kFullTextElsewhere =
    "\n\nDie vollst\xC3\xA4ndige Stellenbeschreibung steht auf der verlinkten Seite.";

bool is_reference_char(char c) {
  return is_ascii_alphanumeric(c) || c == '-';
}

bool is_reference(std::string_view text) {
  return std::all_of(text.begin(), text.end(), is_reference_char);
}

// The service writes countries in capitals; "ÖSTERREICH" reads "Österreich".
std::string capitalized(std::string_view text) {
  const std::string word = full_lowercase(text);
  if (word.empty())
    return {};
  const std::size_t first_length = utf8_char_at(word, 0).length;
  return full_uppercase(std::string_view(word).substr(0, first_length)) + word.substr(first_length);
}

// "Town, Country", the home country left out; empty when nothing is known.
std::string place_of(const arbeitsagentur::Adresse& address) {
  std::vector<std::string> parts;
  if (address.ort)
    parts.push_back(*address.ort);
  if (address.land && *address.land != kHomeCountry)
    parts.push_back(capitalized(*address.land));
  return join_texts(parts, ", ");
}

std::string location_of(const arbeitsagentur::Offer& offer) {
  std::vector<std::string> places;
  for (const arbeitsagentur::Lokation& lokation : offer.stellenlokationen) {
    if (!lokation.adresse)
      continue;
    std::string place = place_of(*lokation.adresse);
    if (!place.empty())
      places.push_back(std::move(place));
  }
  // Offers list one place per branch; neighbours that repeat a town say
  // nothing new.
  places.erase(std::unique(places.begin(), places.end()), places.end());
  if (offer.homeofficemoeglich)
    places.emplace_back(kHomeOffice);
  return join_texts(places, kPlaceJoiner);
}

std::string description_of(const arbeitsagentur::Offer& offer) {
  std::vector<std::string> facts;
  if (offer.hauptberuf)
    facts.push_back("Beruf: " + *offer.hauptberuf);
  facts.emplace_back(offer.arbeitszeitVollzeit ? "Vollzeit" : "Teilzeit");
  if (offer.vertragsdauer)
    facts.emplace_back(*offer.vertragsdauer == "UNBEFRISTET" ? "Unbefristet" : "Befristet");
  return join_texts(facts, ". ") + std::string(kFullTextElsewhere);
}

// The offer's own https page, else its page on the agency's portal.
std::string page_of(arbeitsagentur::Offer& offer) {
  if (offer.externeUrl && offer.externeUrl->starts_with("https://"))
    return std::move(*offer.externeUrl);
  std::string url = "https://";
  url += hosts::kArbeitsagenturPortal;
  url += "/jobsuche/jobdetail/";
  url += *offer.referenznummer;
  return url;
}

std::string search_url(std::string_view search) {
  const SavedSearch saved = split_saved_search(search);
  std::vector<FormPair> query = {{"was", std::string(saved.keywords)},
                                 {"size", "100"},
                                 {"page", "1"},
                                 {"angebotsart", "1"},
                                 {"veroeffentlichtseit", "30"}};
  if (saved.place) {
    query.push_back({"wo", std::string(*saved.place)});
    query.push_back({"umkreis", "50"});
  }
  return service_url(hosts::kArbeitsagenturApi, "/jobboerse/jobsuche-service/pc/v6/jobs", query);
}

}  // namespace

JsonResult<arbeitsagentur::Results> read_arbeitsagentur_results(std::string_view body) {
  return read_wire<arbeitsagentur::Results>(body);
}

std::optional<JobPosting> map_arbeitsagentur_offer(arbeitsagentur::Offer offer,
                                                   std::string_view search) {
  if (!offer.referenznummer || !is_reference(*offer.referenznummer))
    return std::nullopt;
  if (!offer.stellenangebotsTitel || trim_white_space(*offer.stellenangebotsTitel).empty())
    return std::nullopt;

  JobPosting posting;
  posting.source = provider_id(SourceProvider::Arbeitsagentur);
  posting.board = std::string(search);
  posting.url = page_of(offer);
  posting.external_id = std::move(offer.referenznummer);
  posting.company = std::move(offer.firma).value_or("");
  posting.title = std::move(*offer.stellenangebotsTitel);
  posting.location = location_of(offer);
  posting.remote = offer.homeofficemoeglich || mentions_remote(posting.location);
  posting.description = description_of(offer);
  posting.posted_at = offer.datumErsteVeroeffentlichung
                          ? parse_posted_date(*offer.datumErsteVeroeffentlichung)
                          : std::nullopt;
  return posting;
}

SourceResult<Postings> fetch_arbeitsagentur(HttpClient& client, std::string_view search,
                                            std::string_view client_id) {
  TRY(is_valid_search(search));
  const std::string url = search_url(search);
  const HttpHeader headers[] = {{"X-API-Key", std::string(client_id)}};
  arbeitsagentur::Results answer = TRY(client.get_json_with_headers(
      url, hosts::kArbeitsagenturAllowed, headers, read_arbeitsagentur_results));
  return collect_postings(std::move(answer.ergebnisliste), [&](arbeitsagentur::Offer offer) {
    return map_arbeitsagentur_offer(std::move(offer), search);
  });
}

}  // namespace marrowin
