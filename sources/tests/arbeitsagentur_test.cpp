// Arbeitsagentur searches: offers to postings with a composed German
// description.
#include "sources/arbeitsagentur.h"

#include <gtest/gtest.h>

#include "sources/tests/search_service_fixture.h"

namespace marrowin {
namespace {

using testing::CannedAnswer;

// Closes each description the mapping composes, after the listed facts. The tests append it to
// their expected facts, so a change of wording in the adapter needs the same change here.
constexpr std::string_view kFullText =
    "\n\nDie vollst\xC3\xA4ndige Stellenbeschreibung steht auf der verlinkten Seite.";

// The first offer exercises the merging of places: a repeated town, a foreign one, a null address
// and an empty entry. Its "titel" must lose to "stellenangebotsTitel". The second offer brings its
// own https address and leaves most members out. The third has spaces in its reference number and
// is dropped, so two postings remain.
constexpr std::string_view kResults = R"json({
  "maxErgebnisse": 2, "page": 1, "size": 100,
  "ergebnisliste": [
    {"beruf": "Softwareentwickler/in", "titel": "ignored",
     "referenznummer": "10000-1198761234-S", "stellenangebotsTitel": "Backend-Entwickler (m/w/d)",
     "firma": "Rheinwerk GmbH", "hauptberuf": "Softwareentwickler/in",
     "stellenlokationen": [
       {"adresse": {"plz": "50667", "ort": "K\u00f6ln", "region": "Nordrhein-Westfalen", "land": "DEUTSCHLAND"}},
       {"adresse": {"ort": "K\u00f6ln", "land": "DEUTSCHLAND"}},
       {"adresse": {"ort": "Wien", "land": "\u00d6STERREICH"}},
       {"adresse": null}, {}
     ],
     "homeofficemoeglich": true, "arbeitszeitVollzeit": true, "vertragsdauer": "UNBEFRISTET",
     "datumErsteVeroeffentlichung": "2024-05-02", "modifikationsTimestamp": "2024-05-03T08:00:00"},
    {"referenznummer": "12265-ABC-S", "stellenangebotsTitel": "Werkstudent IT",
     "externeUrl": "https://karriere.example.de/jobs/77", "vertragsdauer": "BEFRISTET"},
    {"referenznummer": "12265 ABC", "stellenangebotsTitel": "Dropped"}
  ]
})json";

TEST_F(SearchServiceTest, ArbeitsagenturOffersBecomePostings) {
  fake.answer("/jobboerse/jobsuche-service/pc/v6/jobs", CannedAnswer::json(std::string(kResults)));

  Postings postings = fetch_postings("arbeitsagentur", "Entwickler @ K\xC3\xB6ln");

  ASSERT_EQ(postings.size(), 2u);
  const JobPosting& first = postings[0];
  EXPECT_EQ(first.source, "arbeitsagentur");
  EXPECT_EQ(first.board, "Entwickler @ K\xC3\xB6ln");
  EXPECT_EQ(first.external_id, "10000-1198761234-S");
  EXPECT_EQ(first.url, "https://www.arbeitsagentur.de/jobsuche/jobdetail/10000-1198761234-S");
  EXPECT_EQ(first.company, "Rheinwerk GmbH");
  EXPECT_EQ(first.title, "Backend-Entwickler (m/w/d)");
  EXPECT_EQ(first.location,
            "K\xC3\xB6ln \xC2\xB7 Wien, \xC3\x96sterreich \xC2\xB7 Homeoffice m\xC3\xB6glich");
  EXPECT_TRUE(first.remote);
  EXPECT_EQ(first.description,
            "Beruf: Softwareentwickler/in. Vollzeit. Unbefristet" + std::string(kFullText));
  EXPECT_EQ(first.employment_type, std::nullopt);
  EXPECT_EQ(first.department, std::nullopt);
  EXPECT_EQ(first.salary, std::nullopt);
  // The date of first publication has no time of day and becomes midnight UTC; the later
  // modification timestamp is not used.
  EXPECT_EQ(first.posted_at, utc("2024-05-02T00:00:00Z"));

  const JobPosting& second = postings[1];
  EXPECT_EQ(second.url, "https://karriere.example.de/jobs/77");
  EXPECT_EQ(second.company, "");
  EXPECT_EQ(second.location, "");
  EXPECT_FALSE(second.remote);
  // The offer says nothing about full time, and the missing flag reads as false, which gives
  // "Teilzeit". Without an occupation the "Beruf:" part is left out.
  EXPECT_EQ(second.description, "Teilzeit. Befristet" + std::string(kFullText));
  EXPECT_EQ(second.posted_at, std::nullopt);
}

// An offer that passes the reference and title rules, so that tests can dereference the mapped
// posting directly. Its reference number also appears in the portal address that a later test
// expects.
arbeitsagentur::Offer titled_offer() {
  arbeitsagentur::Offer offer;
  offer.referenznummer = "10000-1-S";
  offer.stellenangebotsTitel = "Koch";
  return offer;
}

// A reference may hold ASCII letters, digits and hyphens; a space, slash, underscore or non-ASCII
// letter drops the offer. An empty reference passes, but a missing one does not. A title of white
// space alone drops the offer too, yet the check does not alter a title it accepts: " Koch " keeps
// its spaces.
TEST(ArbeitsagenturAdapter, OfferNeedsASafeReferenceAndATitle) {
  struct Case {
    std::optional<std::string> reference;
    std::optional<std::string> title;
    bool kept;
  };
  const Case cases[] = {
      {"10000-ABC-9z", "Koch", true}, {"", "Koch", true},           {std::nullopt, "Koch", false},
      {"1 2", "Koch", false},         {"1/2", "Koch", false},       {"1_2", "Koch", false},
      {"M\xC3\xBC", "Koch", false},   {"1-2", std::nullopt, false}, {"1-2", "  \t", false},
      {"1-2", " Koch ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference.value_or("-") + " [" + c.title.value_or("-") + "]");
    arbeitsagentur::Offer offer;
    offer.referenznummer = c.reference;
    offer.stellenangebotsTitel = c.title;
    auto posting = map_arbeitsagentur_offer(std::move(offer), "Koch");
    // Stops at a mismatch; when both sides agree that the offer is dropped, the title check below
    // is skipped.
    ASSERT_EQ(posting.has_value(), c.kept);
    if (posting) {
      EXPECT_EQ(posting->title, *c.title);  // untrimmed
    }
  }
}

arbeitsagentur::Lokation place(std::optional<std::string> ort, std::optional<std::string> land) {
  return {arbeitsagentur::Adresse{std::move(ort), std::move(land)}};
}

// Just the exact spelling "DEUTSCHLAND" is left out, so "Deutschland" stays in the text. A foreign
// country is shown with its first letter large and the rest small, even when no town comes with
// it. Merging compares neighbours alone: Berlin, Berlin, Hamburg, Berlin becomes Berlin, Hamburg,
// Berlin. The remote mark follows from the home office flag or from a place that is itself called
// "Remote".
TEST(ArbeitsagenturAdapter, PlacesLeaveGermanyOutAndMergeNeighbours) {
  struct Case {
    std::vector<arbeitsagentur::Lokation> places;
    bool home_office;
    std::string location;
    bool remote;
  };
  const Case cases[] = {
      {{place("Berlin", "DEUTSCHLAND")}, false, "Berlin", false},
      {{place("Wien", "\xC3\x96STERREICH")}, false, "Wien, \xC3\x96sterreich", false},
      {{place(std::nullopt, "SCHWEIZ")}, false, "Schweiz", false},
      {{place(std::nullopt, "DEUTSCHLAND")}, false, "", false},
      {{place("Basel", "Deutschland")}, false, "Basel, Deutschland", false},
      {{{}, place(std::nullopt, std::nullopt)}, false, "", false},
      {{place("Berlin", std::nullopt), place("Berlin", std::nullopt),
        place("Hamburg", std::nullopt), place("Berlin", std::nullopt)},
       false,
       "Berlin \xC2\xB7 Hamburg \xC2\xB7 Berlin",
       false},
      {{place("K\xC3\xB6ln", std::nullopt)},
       true,
       "K\xC3\xB6ln \xC2\xB7 Homeoffice m\xC3\xB6glich",
       true},
      {{}, true, "Homeoffice m\xC3\xB6glich", true},
      {{place("Remote", std::nullopt)}, false, "Remote", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location);
    arbeitsagentur::Offer offer = titled_offer();
    offer.stellenlokationen = c.places;
    offer.homeofficemoeglich = c.home_office;
    auto posting = map_arbeitsagentur_offer(std::move(offer), "x");
    EXPECT_EQ(posting->location, c.location);
    EXPECT_EQ(posting->remote, c.remote);
  }
}

// The facts come in a fixed order, occupation, working time, duration, joined by a full stop and a
// space. Working time is always stated, since its flag has two values, while a missing occupation
// or duration leaves no gap. Duration is compared by exact spelling: "UNBEFRISTET" gives
// "Unbefristet", but the lower-case form gives "Befristet".
TEST(ArbeitsagenturAdapter, DescriptionListsTheOffersFacts) {
  struct Case {
    std::optional<std::string> occupation;
    bool full_time;
    std::optional<std::string> duration;
    std::string facts;
  };
  const Case cases[] = {
      {"Koch/K\xC3\xB6"
       "chin",
       true, "UNBEFRISTET",
       "Beruf: Koch/K\xC3\xB6"
       "chin. Vollzeit. Unbefristet"},
      {std::nullopt, false, std::nullopt, "Teilzeit"},
      {std::nullopt, false, "BEFRISTET", "Teilzeit. Befristet"},
      {std::nullopt, true, "unbefristet", "Vollzeit. Befristet"},
  };
  for (const Case& c : cases) {
    arbeitsagentur::Offer offer = titled_offer();
    offer.hauptberuf = c.occupation;
    offer.arbeitszeitVollzeit = c.full_time;
    offer.vertragsdauer = c.duration;
    EXPECT_EQ(map_arbeitsagentur_offer(std::move(offer), "x")->description,
              c.facts + std::string(kFullText));
  }
}

TEST(ArbeitsagenturAdapter, OnlyAnHttpsAddressOfItsOwnReplacesThePortalPage) {
  const std::string portal = "https://www.arbeitsagentur.de/jobsuche/jobdetail/10000-1-S";
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {"https://jobs.example.de/1", "https://jobs.example.de/1"},
      {"http://jobs.example.de/1", portal},
      {"HTTPS://jobs.example.de/1", portal},
      {std::nullopt, portal},
  };
  for (const auto& [external, expected] : cases) {
    arbeitsagentur::Offer offer = titled_offer();
    offer.externeUrl = external;
    EXPECT_EQ(map_arbeitsagentur_offer(std::move(offer), "x")->url, expected);
  }
}

// A missing flag or list takes its default, but an explicit null is a type error that fails the
// whole answer, as does a number for the reference. Member names are matched with case, so "Firma"
// is an unknown member and gets skipped.
TEST(ArbeitsagenturRecords, FlagsAndListsTakeTheirDefaultsButNeverNull) {
  struct Case {
    std::string_view body;
    bool reads;
  };
  const Case cases[] = {
      {"{}", true},
      {R"({"ergebnisliste":[{}]})", true},
      {R"({"ergebnisliste":null})", false},
      {R"({"ergebnisliste":[{"homeofficemoeglich":null}]})", false},
      {R"({"ergebnisliste":[{"arbeitszeitVollzeit":"true"}]})", false},
      {R"({"ergebnisliste":[{"stellenlokationen":null}]})", false},
      {R"({"ergebnisliste":[{"referenznummer":12}]})", false},
      {R"({"ergebnisliste":[{"Firma":"A","stellenangebotsTitel":""}]})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(read_arbeitsagentur_results(c.body).has_value(), c.reads);
  }
  // The last case again, this time for its values: the company stays unset because "Firma" is not
  // its name, and an empty title is kept as an empty string, distinct from a missing one. Dropping
  // it is left to the mapping.
  auto read =
      read_arbeitsagentur_results(R"({"ergebnisliste":[{"Firma":"A","stellenangebotsTitel":""}]})");
  EXPECT_EQ(read->ergebnisliste[0].firma, std::nullopt);
  EXPECT_EQ(read->ergebnisliste[0].stellenangebotsTitel, "");
}

}  // namespace
}  // namespace marrowin
