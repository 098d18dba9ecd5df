// The job search services as the board fetch drives them: the request each
// saved search becomes, the checks made before anything is sent, and
// answers that fail a search whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/arbeitsagentur.h"
#include "sources/tests/search_service_fixture.h"

namespace marrowin {
namespace {

using namespace std::chrono_literals;
using testing::CannedAnswer;

// Both texts are distinctive enough that the credentials test below can search an error message
// for them.
const AdzunaSecret kCredentials{"my-id", "SECRET-KEY"};

struct RequestCase {
  std::string_view provider;
  std::string_view search;
  std::string_view host;
  std::string_view path;
  std::string_view query;  // as sent, after the "?"; empty for none
};

// Whatever the path, an answer without postings: an empty object reads as
// an empty list for every service, and Remote OK's listing is an array.
CannedAnswer empty_answer(std::string_view provider) {
  return CannedAnswer::json(provider == "remoteok" ? "[]" : "{}");
}

TEST_F(SearchServiceTest, SavedSearchBecomesTheServiceRequest) {
  // The services treat the "@" differently. Himalayas gets it as part of the text, Platsbanken and
  // Jobnet get keywords and place joined by a space, and Adzuna and Arbeitsagentur get the place
  // in a parameter of its own, which is left out when there is no place. Remote OK and Hacker News
  // are sent no search words. Adzuna's country is trimmed and lowered before it enters the path: "
  // GB " becomes "gb".
  const RequestCase cases[] = {
      {"himalayas", "designer @ Berlin", "himalayas.app", "/jobs/api/search",
       "q=designer+%40+Berlin&limit=100"},
      {"remoteok", "rust @ Europe", "remoteok.com", "/api", ""},
      {"hackernews", "rust @ Berlin", "hn.algolia.com", "/api/v1/search_by_date",
       "tags=story,author_whoishiring&hitsPerPage=10"},
      {"adzuna", "de:designer @ Berlin", "api.adzuna.com", "/v1/api/jobs/de/search/1",
       "app_id=my-id&app_key=SECRET-KEY&what=designer&results_per_page=50&max_days_old=30"
       "&sort_by=date&where=Berlin"},
      {"adzuna", " GB : data engineer", "api.adzuna.com", "/v1/api/jobs/gb/search/1",
       "app_id=my-id&app_key=SECRET-KEY&what=data+engineer&results_per_page=50&max_days_old=30"
       "&sort_by=date"},
      {"adzuna", "us:", "api.adzuna.com", "/v1/api/jobs/us/search/1",
       "app_id=my-id&app_key=SECRET-KEY&what=&results_per_page=50&max_days_old=30&sort_by=date"},
      {"arbeitsagentur", "Entwickler", "rest.arbeitsagentur.de",
       "/jobboerse/jobsuche-service/pc/v6/jobs",
       "was=Entwickler&size=100&page=1&angebotsart=1&veroeffentlichtseit=30"},
      {"arbeitsagentur", "Entwickler @ K\xC3\xB6ln", "rest.arbeitsagentur.de",
       "/jobboerse/jobsuche-service/pc/v6/jobs",
       "was=Entwickler&size=100&page=1&angebotsart=1&veroeffentlichtseit=30&wo=K%C3%B6ln"
       "&umkreis=50"},
      {"arbeitsagentur", "@ Hamburg", "rest.arbeitsagentur.de",
       "/jobboerse/jobsuche-service/pc/v6/jobs",
       "was=&size=100&page=1&angebotsart=1&veroeffentlichtseit=30&wo=Hamburg&umkreis=50"},
      {"platsbanken", "developer @ Malm\xC3\xB6", "jobsearch.api.jobtechdev.se", "/search",
       "q=developer+Malm%C3%B6&limit=100&sort=pubdate-desc"},
      {"platsbanken", "developer @ ", "jobsearch.api.jobtechdev.se", "/search",
       "q=developer&limit=100&sort=pubdate-desc"},
      {"jobnet", "udvikler @ Aarhus", "jobnet.dk", "/bff/FindJob/Search",
       "searchString=udvikler+Aarhus&resultsPerPage=100&pageNumber=1&orderType=PublicationDate"},
  };
  for (const RequestCase& c : cases) {
    SCOPED_TRACE(std::string(c.provider) + " " + std::string(c.search));
    fake.answer(std::string(c.path), empty_answer(c.provider));
    // The fake keeps the requests of all rounds, so the count before the fetch is what shows that
    // this search sent exactly one.
    const std::size_t before = fake.requests().size();

    // Credentials are passed for every provider, but only Adzuna's expected query contains them.
    auto postings = fetch(c.provider, c.search, kCredentials);

    ASSERT_TRUE(postings) << source_error_message(postings.error());
    EXPECT_TRUE(postings->empty());
    auto requests = fake.requests();
    ASSERT_EQ(requests.size(), before + 1);
    const auto& sent = requests.back();
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.host, c.host);
    // The target is compared as a whole, so the order of the query parameters is part of what is
    // checked.
    std::string target(c.path);
    if (!c.query.empty())
      target += "?" + std::string(c.query);
    EXPECT_EQ(sent.target, target);
    EXPECT_EQ(sent.header("Accept"), "application/json");
  }
}

TEST_F(SearchServiceTest, ServicesThatAskForThemGetTheirHeaders) {
  fake.answer("/jobboerse/jobsuche-service/pc/v6/jobs", CannedAnswer::json("{}"));
  fake.answer("/bff/FindJob/Search", CannedAnswer::json("{}"));

  ASSERT_TRUE(fetch("arbeitsagentur", "Koch"));
  // Called directly rather than through the board fetch, to pass a client key other than the
  // default one.
  ASSERT_TRUE(fetch_arbeitsagentur(*client, "Koch", "another-client"));
  ASSERT_TRUE(fetch("jobnet", "kok"));

  auto requests = fake.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].header("X-API-Key"), "pfannkuch-morgenst");
  EXPECT_EQ(requests[1].header("X-API-Key"), "another-client");
  EXPECT_EQ(requests[2].header("x-csrf"), "1");
  // A header that was not sent reads as empty text: what Jobnet asks for does not go to the other
  // services.
  EXPECT_EQ(requests[0].header("x-csrf"), "");
}

// The message owns its text because one of them is put together at run time from the over-long
// search.
struct CheckCase {
  std::string_view provider;
  std::string_view search;
  bool with_credentials;
  std::string message;
};

TEST_F(SearchServiceTest, SearchTextAndCredentialsAreCheckedBeforeAnythingIsSent) {
  const std::string too_long(121, 'a');
  // The message repeats the search text unchanged, so the blank searches end in their own spaces.
  // Blank includes the no-break space, and control characters such as tab and 0x7f are refused
  // inside a text. For Adzuna, "uk:rust" shows the order: without credentials the key is reported,
  // with them the country. A text with no country before a colon is refused as well.
  const CheckCase cases[] = {
      {"himalayas", "   ", false, "invalid board slug    "},
      {"remoteok", "", false, "invalid board slug "},
      {"hackernews", "rust\tengineer", false, "invalid board slug rust\tengineer"},
      {"arbeitsagentur", "\xC2\xA0", false, "invalid board slug \xC2\xA0"},
      {"platsbanken", too_long, false, "invalid board slug " + too_long},
      {"jobnet", "kok\x7f", false, "invalid board slug kok\x7f"},
      // Adzuna: the search text first, then the credentials, then the country.
      {"adzuna", " ", false, "invalid board slug  "},
      {"adzuna", "uk:rust", false, "add your Adzuna API key in Settings to use this source"},
      {"adzuna", "gb:rust", false, "add your Adzuna API key in Settings to use this source"},
      {"adzuna", "uk:rust", true, "invalid board slug uk:rust"},
      {"adzuna", "rust engineer", true, "invalid board slug rust engineer"},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(std::string(c.provider) + " [" + std::string(c.search) + "]");
    auto postings = fetch(c.provider, c.search,
                          c.with_credentials ? std::optional(kCredentials) : std::nullopt);
    ASSERT_FALSE(postings);
    EXPECT_EQ(source_error_message(postings.error()), c.message);
  }
  // One check after the loop covers all cases, since a request from any of them would still be in
  // the list.
  EXPECT_TRUE(fake.requests().empty());
}

// The body is an owned string because nested_arrays returns a temporary, which a view would
// outlive.
struct HostileCase {
  std::string_view provider;
  std::string_view path;
  std::string body;
};

// Well-formed but deep: a depth of 128 gives 256 brackets. Remote OK skips an inner array as an
// odd element, so a failure here comes from the nesting itself.
std::string nested_arrays(int depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

TEST_F(SearchServiceTest, AnswerThatDoesNotReadFailsTheWholeSearch) {
  // Wrong types, null for a list or flag, missing ids, repeated keys, text after the document, an
  // empty or cut-off body and a byte that is not UTF-8 all end the same way. In the second
  // Himalayas case the first job is readable and is lost with the other. For Remote OK the outer
  // array must still read, even though its elements may be odd.
  const HostileCase cases[] = {
      {"himalayas", "/jobs/api/search", R"({"jobs":null})"},
      {"himalayas", "/jobs/api/search",
       R"({"jobs":[{"guid":"https://himalayas.app/a"},{"minSalary":"120000"}]})"},
      {"himalayas", "/jobs/api/search", R"({"jobs":[{"guid":"a","guid":"a"}]})"},
      {"remoteok", "/api", R"({"jobs":[]})"},
      {"remoteok", "/api", "[{}] []"},
      {"remoteok", "/api", nested_arrays(128)},
      {"hackernews", "/api/v1/search_by_date", R"({"hits":[{"title":"Ask HN: Who is hiring?"}]})"},
      {"hackernews", "/api/v1/search_by_date", R"({"hits":[{"objectID":42}]})"},
      {"adzuna", "/v1/api/jobs/gb/search/1", R"({"results":[{"id":4001}]})"},
      {"adzuna", "/v1/api/jobs/gb/search/1", R"({"results":{}})"},
      {"arbeitsagentur", "/jobboerse/jobsuche-service/pc/v6/jobs",
       R"({"ergebnisliste":[{"homeofficemoeglich":null}]})"},
      {"arbeitsagentur", "/jobboerse/jobsuche-service/pc/v6/jobs",
       R"({"ergebnisliste":[{"firma":"A","firma":"A"}]})"},
      {"platsbanken", "/search", R"({"hits":[{"id":123}]})"},
      {"platsbanken", "/search", R"({"hits":[{"workplace_model":"Distans"}]})"},
      {"jobnet", "/bff/FindJob/Search", R"({"jobAds":[{"workHourPartTime":null}]})"},
      {"jobnet", "/bff/FindJob/Search", R"({"jobAds":[{"jobAdId":7}]})"},
      {"jobnet", "/bff/FindJob/Search", ""},
      {"jobnet", "/bff/FindJob/Search", R"({"jobAds":[)"},
      {"jobnet", "/bff/FindJob/Search", "{\"jobAds\":[{\"title\":\"\xff\"}]}"},
  };
  for (const HostileCase& c : cases) {
    // Only the first 80 characters are traced, which keeps the deeply nested body out of the
    // failure output.
    SCOPED_TRACE(std::string(c.provider) + " " + c.body.substr(0, 80));
    fake.answer(std::string(c.path), CannedAnswer::json(c.body));
    // One search text serves all providers: Adzuna needs the country prefix, and the others accept
    // it as ordinary text.
    auto postings = fetch(c.provider, "gb:data", kCredentials);
    ASSERT_FALSE(postings);
    EXPECT_EQ(source_error_message(postings.error()), "error decoding response body");
  }
}

TEST_F(SearchServiceTest, ErrorStatusFailsTheSearch) {
  fake.answer("/search", CannedAnswer::status_only(503));
  auto postings = fetch("platsbanken", "developer");
  ASSERT_FALSE(postings);
  // An error status has its own kind and keeps the number, apart from the decoding error that an
  // unreadable body gives.
  EXPECT_EQ(postings.error().kind, SourceErrorKind::Http);
  EXPECT_EQ(postings.error().status, 503);
}

// The Adzuna credentials travel in the request's query. However the request
// fails, the error text, which the scan stores and shows, holds neither.
TEST_F(SearchServiceTest, AdzunaCredentialsNeverReachAnErrorText) {
  const std::string search = "gb:rust @ London";
  // Three failures are collected in order, a refused status, a timeout and a failed connection,
  // and then checked alike at the end.
  std::vector<std::string> messages;

  fake.answer("/v1/api/jobs/gb/search/1", CannedAnswer::status_only(401));
  auto refused = fetch("adzuna", search, kCredentials);
  ASSERT_FALSE(refused);
  messages.push_back(source_error_message(refused.error()));

  HttpClientOptions impatient = fake.client_options(0s);
  // Far shorter than the 10 seconds the answer's head is held back, so the timeout strikes before
  // any status arrives.
  impatient.timeout = 300ms;
  CannedAnswer slow = CannedAnswer::json("{}");
  slow.head_delay = 10s;
  fake.answer("/v1/api/jobs/gb/search/1", slow);
  // Calls fetch_board directly because this request needs its own client in place of the
  // fixture's.
  auto timed_out = fetch_board(*make_client(impatient), "adzuna", search, "", kCredentials);
  ASSERT_FALSE(timed_out);
  messages.push_back(source_error_message(timed_out.error()));

  HttpClientOptions nowhere = fake.client_options(0s);
  nowhere.connect_to = {"::127.0.0.1:1"};  // nothing listens on port 1
  auto unsent = fetch_board(*make_client(nowhere), "adzuna", search, "", kCredentials);
  ASSERT_FALSE(unsent);
  messages.push_back(source_error_message(unsent.error()));

  // The address is still named, up to its path, so the text says which service failed. Index 1 is
  // the timeout; the ASSERTs above ensure that it exists.
  EXPECT_EQ(messages[1],
            "error sending request for url (https://api.adzuna.com/v1/api/jobs/gb/search/1)");
  for (const std::string& message : messages) {
    SCOPED_TRACE(message);
    EXPECT_EQ(message.find("SECRET-KEY"), std::string::npos);
    EXPECT_EQ(message.find("my-id"), std::string::npos);
    // Stricter than the two searches above: without a "?" no part of the query is in the text,
    // whatever its parameters or their encoding.
    EXPECT_EQ(message.find('?'), std::string::npos);
  }
}

}  // namespace
}  // namespace marrowin
