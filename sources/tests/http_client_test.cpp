/*
 * Sends HttpClient's requests to a local FakeProvider while the URLs keep the providers' real host
 * names; the options taken from the fake lead the client there. A test first sets the answer for a
 * path, then makes the call, then checks the body or the error message and often what the fake has
 * recorded, so that a request that should not have been sent shows up as well. Tests that need
 * another time limit, pacing or set of roots build a client of their own. The last two check the
 * parsing of routes and the reading of options from the environment, without a server.
 */
#include "sources/http_client.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <future>
#include <string>
#include <vector>

#include "sources/provider_hosts.h"
#include "sources/testing/fake_provider.h"

namespace marrowin {
namespace {

using namespace std::chrono_literals;
using testing::CannedAnswer;
using testing::FakeProvider;
namespace hosts = provider_hosts;

// A reader that takes any body as it is.
JsonResult<std::string> whole_body(std::string_view body) {
  return std::string(body);
}
// A reader that accepts only a JSON object, as a wire record would.
JsonResult<std::string> json_object(std::string_view body) {
  // Looks at the first byte only, which is enough to tell the test bodies apart. An empty body is
  // refused too, and the reason given here is what the log message is expected to end with.
  if (!body.starts_with('{'))
    return Err{JsonError{"not an object"}};
  return std::string(body);
}

// GoogleTest builds a new fixture for each test, so answers, recorded requests and pacing never
// carry over. The fake must be declared before the client: the client's options are taken from it,
// and members are destroyed in reverse order, so the client is gone before its server.
class HttpClientTest : public ::testing::Test {
 protected:
  std::unique_ptr<HttpClient> make_client(HttpClientOptions options) {
    return HttpClient::create(std::move(options));
  }

  // Workday tenant hosts have two labels of their own, beyond what a
  // certificate wildcard covers.
  FakeProvider fake{{"acme.wd5.myworkdayjobs.com"}};
  // No pacing, so that only the pacing test waits.
  std::unique_ptr<HttpClient> client = make_client(fake.client_options(0s));
};

TEST_F(HttpClientTest, GetJsonDeliversTheBodyWithTheClientHeaders) {
  // Answers are set by path alone; the query that the client adds still has to arrive in the
  // recorded target.
  fake.answer("/v1/boards/acme/jobs", CannedAnswer::json(R"({"jobs":[]})"));

  auto body = client->get_json("https://boards-api.greenhouse.io/v1/boards/acme/jobs?content=true",
                               hosts::kGreenhouseAllowed, json_object);

  // Comes before the body is read, as a failed result holds no body; the message then tells what
  // went wrong.
  ASSERT_TRUE(body) << source_error_message(body.error());
  EXPECT_EQ(*body, R"({"jobs":[]})");
  auto requests = fake.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].host, "boards-api.greenhouse.io");
  EXPECT_EQ(requests[0].target, "/v1/boards/acme/jobs?content=true");
  EXPECT_EQ(requests[0].header("Accept"), "application/json");
  EXPECT_EQ(requests[0].header("Accept-Encoding"), "gzip");
  EXPECT_EQ(requests[0].header("User-Agent"),
            "Marrowin/0.1.0 (personal job search; +https://marrowin.app)");
}

TEST_F(HttpClientTest, ExtraHeadersAreSentBesideAccept) {
  fake.answer("/pc/v4/jobs", CannedAnswer::json("{}"));
  // The second value holds a blank, which is allowed in a value though not in a name, and must
  // arrive unchanged.
  const HttpHeader headers[] = {{"X-API-Key", "client-id"}, {"X-Trace", "one two"}};

  auto body = client->get_json_with_headers("https://rest.arbeitsagentur.de/pc/v4/jobs",
                                            hosts::kArbeitsagenturAllowed, headers, json_object);

  ASSERT_TRUE(body) << source_error_message(body.error());
  auto sent = fake.requests().at(0);
  EXPECT_EQ(sent.header("Accept"), "application/json");
  EXPECT_EQ(sent.header("X-API-Key"), "client-id");
  EXPECT_EQ(sent.header("X-Trace"), "one two");
}

// The same header check as the AI client's: no control character in a
// value, a tab included, and a name that is a token.
TEST_F(HttpClientTest, HeaderThatCouldSplitTheRequestIsNotSent) {
  // One fault each: a line end in the value, a tab in the value, a blank in the name. Every row is
  // an array of one header, because the call takes a list.
  const HttpHeader faulty[][1] = {
      {{"X-Note", "a\r\nX-Injected: 1"}}, {{"X-API-Key", "client\tid"}}, {{"X Note", "a"}}};
  for (const auto& headers : faulty) {
    auto body = client->get_json_with_headers("https://remotive.com/api/remote-jobs",
                                              hosts::kRemotiveAllowed, headers, json_object);
    ASSERT_FALSE(body);
    EXPECT_EQ(source_error_message(body.error()), "builder error");
  }
  // Checked once after the loop, so it covers all three headers: the error must arise before
  // anything is sent.
  EXPECT_TRUE(fake.requests().empty());
}

TEST_F(HttpClientTest, PostJsonSendsTheRecordAsCompactJson) {
  fake.answer("/wday/cxs/acme/External/jobs", CannedAnswer::json(R"({"total":0})"));
  JsonValue request_body = {{"limit", 20}, {"offset", 0}, {"searchText", ""}};

  auto body = client->post_json("https://acme.wd5.myworkdayjobs.com/wday/cxs/acme/External/jobs",
                                hosts::kWorkdayAllowed, request_body, json_object);

  ASSERT_TRUE(body) << source_error_message(body.error());
  auto sent = fake.requests().at(0);
  EXPECT_EQ(sent.method, "POST");
  // The exact text is compared, so blanks between the tokens would fail the test, and so would
  // leaving out the empty searchText.
  EXPECT_EQ(sent.body, R"({"limit":20,"offset":0,"searchText":""})");
  EXPECT_EQ(sent.header("Content-Type"), "application/json");
}

TEST_F(HttpClientTest, GetXmlAsksForFeedsAndReplacesBytesThatAreNotUtf8) {
  // The byte E9 is an "é" in Latin-1 but, followed by "<", is not valid UTF-8. One such byte
  // becomes the three bytes EF BF BD, the replacement character U+FFFD, and the text around it
  // stays as it was.
  fake.answer("/xml", CannedAnswer::xml("<position><name>Caf\xE9</name></position>"));

  auto text = client->get_xml("https://acme.jobs.personio.de/xml", hosts::kPersonioAllowed);

  ASSERT_TRUE(text) << source_error_message(text.error());
  EXPECT_EQ(*text, "<position><name>Caf\xEF\xBF\xBD</name></position>");
  EXPECT_EQ(fake.requests().at(0).header("Accept"),
            "application/xml, application/rss+xml, text/xml;q=0.9, */*;q=0.5");
}

// Only 2xx answers are read; a redirect is refused, never followed, and
// every other status is named by its standard phrase, not the server's.
TEST_F(HttpClientTest, StatusOutside2xxIsAnErrorAndNoRedirectIsFollowed) {
  struct Case {
    CannedAnswer answer;
    std::string message;
  };
  // The redirects cover an allowed host, a foreign host and a relative address, all refused alike.
  // 599 has no standard phrase, so its message ends in the blank after the number.
  const Case cases[] = {
      {CannedAnswer::redirect(301, "https://boards-api.greenhouse.io/elsewhere"),
       "HTTP 301 redirect refused"},
      {CannedAnswer::redirect(302, "https://evil.example/"), "HTTP 302 redirect refused"},
      {CannedAnswer::redirect(308, "/elsewhere"), "HTTP 308 redirect refused"},
      {CannedAnswer::status_only(404), "HTTP 404 Not Found"},
      {CannedAnswer::status_only(429), "HTTP 429 Too Many Requests"},
      {CannedAnswer::status_only(503), "HTTP 503 Service Unavailable"},
      {CannedAnswer::status_only(599), "HTTP 599 "},
  };
  // Gives the redirect target a good answer, so that a client that followed would succeed and be
  // noticed, both by the missing error and by the recorded target.
  fake.answer("/elsewhere", CannedAnswer::json("{}"));
  for (const Case& c : cases) {
    // Setting the same path again replaces the answer of the round before.
    fake.answer("/v1/boards/acme/jobs", c.answer);
    auto body = client->get_json("https://boards-api.greenhouse.io/v1/boards/acme/jobs",
                                 hosts::kGreenhouseAllowed, whole_body);
    ASSERT_FALSE(body) << c.message;
    EXPECT_EQ(source_error_message(body.error()), c.message);
  }
  for (const auto& request : fake.requests())
    EXPECT_EQ(request.target, "/v1/boards/acme/jobs");
}

TEST_F(HttpClientTest, RefusedAddressesAreNeverContacted) {
  struct Case {
    std::string_view url;
    std::string message;
  };
  // Everything is asked with Greenhouse's host set, so even Lever's real host is refused. Plain
  // http to the right host gets the same message as a wrong host, a name that merely begins with
  // an allowed one does not match, and an address without a scheme fails earlier, as an invalid
  // URL.
  const Case cases[] = {
      {"http://boards-api.greenhouse.io/v1/boards/acme/jobs",
       "refusing to contact untrusted host boards-api.greenhouse.io"},
      {"https://api.lever.co/v0/postings/acme", "refusing to contact untrusted host api.lever.co"},
      {"https://boards-api.greenhouse.io.evil.example/v1/boards/acme/jobs",
       "refusing to contact untrusted host boards-api.greenhouse.io.evil.example"},
      {"boards-api.greenhouse.io/v1", "invalid URL: boards-api.greenhouse.io/v1"},
  };
  for (const Case& c : cases) {
    auto body = client->get_json(c.url, hosts::kGreenhouseAllowed, whole_body);
    ASSERT_FALSE(body) << c.url;
    EXPECT_EQ(source_error_message(body.error()), c.message);
  }
  EXPECT_TRUE(fake.requests().empty());
}

TEST_F(HttpClientTest, BodyThatDoesNotReadIsADecodingError) {
  const std::string url = "https://remotive.com/api/remote-jobs";
  // Both answers pass the status check, 204 being a 2xx status too; it is the reader that turns
  // them down, the second for its empty body.
  for (CannedAnswer answer :
       {CannedAnswer::json("<html>maintenance</html>"), CannedAnswer::status_only(204)}) {
    fake.answer("/api/remote-jobs", answer);
    auto body = client->get_json(url, hosts::kRemotiveAllowed, json_object);
    ASSERT_FALSE(body);
    EXPECT_EQ(source_error_message(body.error()), "error decoding response body");
    // The reader's reason appears only in the text for the log; the message itself stays general.
    EXPECT_EQ(source_error_for_log(body.error()), "error decoding response body: not an object");
  }
}

TEST_F(HttpClientTest, DecodedBodyIsCappedAt32MiB) {
  const std::string url = "https://himalayas.app/jobs/api/search";
  // The cap is inclusive: a body of exactly kMaxBodyBytes is delivered, one byte more is refused.
  // As whole_body accepts anything, the second error can only come from the cap.
  fake.answer("/jobs/api/search", CannedAnswer::filler(kMaxBodyBytes));
  auto at_cap = client->get_json(url, hosts::kHimalayasAllowed, whole_body);
  ASSERT_TRUE(at_cap) << source_error_message(at_cap.error());
  EXPECT_EQ(at_cap->size(), kMaxBodyBytes);

  fake.answer("/jobs/api/search", CannedAnswer::filler(kMaxBodyBytes + 1));
  auto over_cap = client->get_json(url, hosts::kHimalayasAllowed, whole_body);
  ASSERT_FALSE(over_cap);
  EXPECT_EQ(source_error_message(over_cap.error()), "error decoding response body");
}

// The Adzuna key travels in the query; a failure to reach the host names
// the address without it.
TEST_F(HttpClientTest, TimeOutBeforeTheHeadNamesTheAddressWithoutItsQuery) {
  HttpClientOptions options = fake.client_options(0s);
  // Far below the 10 seconds the fake waits before its head, so the time limit is certain to come
  // first, even on a slow machine.
  options.timeout = 200ms;
  auto impatient = make_client(options);
  CannedAnswer slow = CannedAnswer::json("{}");
  slow.head_delay = 10s;
  fake.answer("/v1/api/jobs/gb/search/1", slow);

  auto body = impatient->get_json(
      "https://api.adzuna.com/v1/api/jobs/gb/search/1?app_id=me&app_key=SECRET&what=rust",
      hosts::kAdzunaAllowed, whole_body);

  ASSERT_FALSE(body);
  // Everything from the "?" on is missing, and with it both app_id and app_key; scheme, host and
  // path remain to tell which request failed.
  EXPECT_EQ(source_error_message(body.error()),
            "error sending request for url (https://api.adzuna.com/v1/api/jobs/gb/search/1)");
}

TEST_F(HttpClientTest, TimeOutWhileReadingTheBodyIsADecodingError) {
  HttpClientOptions options = fake.client_options(0s);
  options.timeout = 500ms;
  auto impatient = make_client(options);
  // Here the head gets through and the body stalls, so the time limit has to cover the body as
  // well. The failure then counts as one of decoding, and its message names no address, unlike the
  // one in the test above.
  CannedAnswer stalling = CannedAnswer::json(std::string(4096, ' ') + "{}");
  stalling.body_stall = 10s;
  fake.answer("/api", stalling);

  auto body = impatient->get_json("https://remoteok.com/api", hosts::kRemoteOkAllowed, whole_body);

  ASSERT_FALSE(body);
  EXPECT_EQ(source_error_message(body.error()), "error decoding response body");
}

// The fake's authority is in no set but the one the test names: the
// built-in set refuses it, and so does a file that cannot be read, which
// fails the request rather than the client.
TEST_F(HttpClientTest, ServerOutsideTheTrustedRootsIsNotAnswered) {
  // A good answer is ready, so a client that accepted the fake's certificate would succeed and
  // fail the test.
  fake.answer("/api/remote-jobs", CannedAnswer::json("{}"));
  for (const std::optional<std::string>& ca_bundle :
       {std::optional<std::string>(), std::optional<std::string>("/nonexistent/roots.pem")}) {
    HttpClientOptions options = fake.client_options(0s);
    options.ca_bundle = ca_bundle;
    // Creating the client has to work even with the unreadable file, since the request below is
    // made through it.
    auto strict = make_client(options);

    auto body = strict->get_json("https://remotive.com/api/remote-jobs", hosts::kRemotiveAllowed,
                                 whole_body);

    ASSERT_FALSE(body);
    EXPECT_EQ(source_error_message(body.error()),
              "error sending request for url (https://remotive.com/api/remote-jobs)");
  }
  // The TLS handshake comes before the HTTP request, so when it fails the fake has no request to
  // record.
  EXPECT_TRUE(fake.requests().empty());
}

TEST_F(HttpClientTest, LaterRequestsReuseTheConnection) {
  fake.answer("/api/remote-jobs", CannedAnswer::json("{}"));
  // The requests run one after the other, so the first connection is free again when the second
  // starts. An equal client port shows that both came over the same one.
  for (int i = 0; i < 2; ++i) {
    auto body = client->get_json("https://remotive.com/api/remote-jobs", hosts::kRemotiveAllowed,
                                 whole_body);
    ASSERT_TRUE(body) << source_error_message(body.error());
  }
  auto requests = fake.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].client_port, requests[1].client_port);
}

// The scan fetches several boards at once through the one client.
TEST_F(HttpClientTest, ConcurrentRequestsThroughOneClientAllSucceed) {
  struct Source {
    std::string url;
    HostPatterns allowed;
  };
  const Source sources[] = {
      {"https://remotive.com/api/remote-jobs", hosts::kRemotiveAllowed},
      {"https://himalayas.app/jobs/api/search", hosts::kHimalayasAllowed},
      {"https://remoteok.com/api", hosts::kRemoteOkAllowed},
  };
  for (const char* path : {"/api/remote-jobs", "/jobs/api/search", "/api"}) {
    fake.answer(path, CannedAnswer::json("{}"));
  }
  std::vector<std::future<int>> workers;
  for (int worker = 0; worker < 6; ++worker) {
    // The worker number is captured by value because the loop goes on changing it while the
    // threads run. Successes are counted instead of asserted, since ASSERT macros cannot return
    // from a lambda that returns an int.
    workers.push_back(std::async(std::launch::async, [&, worker] {
      int succeeded = 0;
      for (int i = 0; i < 5; ++i) {
        // Staggers the hosts: worker 0 asks sources 0, 1, 2, 0, 1 while worker 1 asks 1, 2, 0, 1,
        // 2, so that the same and different hosts are in use at once.
        const Source& source = sources[(worker + i) % 3];
        succeeded += client->get_json(source.url, source.allowed, json_object).has_value();
      }
      return succeeded;
    }));
  }
  for (auto& worker : workers)
    EXPECT_EQ(worker.get(), 5);
  // Six workers with five requests each: none may be lost or sent twice.
  EXPECT_EQ(fake.requests().size(), 30u);
}

// Two requests to one host started together are admitted an interval apart,
// while a request to another host goes ahead at once.
TEST_F(HttpClientTest, PacingSpacesOneHostAndLetsOthersProceed) {
  constexpr auto kInterval = 600ms;
  auto paced = make_client(fake.client_options(kInterval));
  fake.answer("/v0/postings/acme", CannedAnswer::json("[]"));
  fake.answer("/posting-api/job-board/acme", CannedAnswer::json("{}"));
  auto lever = [&] {
    return paced->get_json("https://api.lever.co/v0/postings/acme", hosts::kLeverAllowed,
                           whole_body);
  };
  auto ashby = [&] {
    return paced->get_json("https://api.ashbyhq.com/posting-api/job-board/acme",
                           hosts::kAshbyAllowed, whole_body);
  };

  // Taken before any call is launched, so it is no later than the first admission, and the second
  // Lever request must lie at least one interval after it.
  auto started = std::chrono::steady_clock::now();
  std::vector<std::future<Result<std::string, SourceError>>> calls;
  calls.push_back(std::async(std::launch::async, lever));
  calls.push_back(std::async(std::launch::async, lever));
  calls.push_back(std::async(std::launch::async, ashby));
  for (auto& call : calls)
    ASSERT_TRUE(call.get());
  auto finished = std::chrono::steady_clock::now();

  // One of the Lever requests cannot have been admitted before an interval
  // had passed since the other was, which was at the start at the earliest.
  // (The gap between their arrivals says less: the first one's connection
  // and handshake may take long, the second may reuse that connection.)
  EXPECT_GE(finished - started, kInterval);
  auto requests = fake.requests();
  ASSERT_EQ(requests.size(), 3u);
  std::vector<std::chrono::steady_clock::time_point> lever_arrivals;
  std::chrono::steady_clock::time_point ashby_arrival;
  // The three requests may reach the fake in any order, so they are told apart by host and not by
  // position.
  for (const auto& request : requests) {
    if (request.host == hosts::kLeverApi)
      lever_arrivals.push_back(request.arrived);
    if (request.host == hosts::kAshbyApi)
      ashby_arrival = request.arrived;
  }
  ASSERT_EQ(lever_arrivals.size(), 2u);
  // The later of the two arrivals is the one that was paced, whichever thread it came from.
  EXPECT_GE(std::max(lever_arrivals[0], lever_arrivals[1]) - started, kInterval);
  EXPECT_LT(ashby_arrival, lever_arrivals[1]);
}

// Wherever a request waits (for its pacing slot, for the answer's head, in
// the middle of the body), a stop ends it within about a second, with the
// stopped error; a client stopped before the call contacts nothing.
TEST_F(HttpClientTest, AStopEndsARequestWhereverItWaits) {
  CannedAnswer slow_head = CannedAnswer::json("{}");
  // Much longer than the 5 seconds the test waits below, so a request that ignored the stop could
  // not end in time by itself.
  slow_head.head_delay = 30s;
  CannedAnswer stalled_body = CannedAnswer::json(std::string(4096, ' ') + "{}");
  stalled_body.body_stall = 30s;
  fake.answer("/slow-head", slow_head);
  fake.answer("/stalled-body", stalled_body);
  fake.answer("/at-once", CannedAnswer::json("{}"));
  struct Case {
    const char* waits;
    const char* path;
    std::chrono::nanoseconds pacing;
  };
  const Case cases[] = {
      {"for the answer's head", "/slow-head", 0s},
      {"in the body", "/stalled-body", 0s},
      {"for the pacing slot", "/at-once", 60s},
  };
  for (const Case& c : cases) {
    // A new client for each case, so that the 60 second pacing of the last one cannot hold up the
    // others.
    auto shared = make_client(fake.client_options(c.pacing));
    // The host's first request is never paced: it takes the slot.
    ASSERT_TRUE(
        shared->get_json("https://remoteok.com/at-once", hosts::kRemoteOkAllowed, whole_body));
    std::stop_source stop;
    // Shares the pacing of the client it comes from. The last case depends on this: the request
    // above took the slot, so the stoppable one has to wait for it.
    HttpClient stoppable = shared->stopped_by(stop.get_token());
    // Declared after the stop source and the client it uses, so on an early return it is destroyed
    // first, and the destructor of a future from std::async waits for the call to end.
    auto call = std::async(std::launch::async, [&] {
      return stoppable.get_json(std::string("https://remoteok.com") + c.path,
                                hosts::kRemoteOkAllowed, whole_body);
    });
    // Gives the call time to reach the place where it should wait; stopped sooner, it might end
    // before it had contacted the host at all.
    std::this_thread::sleep_for(300ms);
    const auto stopped_at = std::chrono::steady_clock::now();
    stop.request_stop();
    ASSERT_EQ(call.wait_for(5s), std::future_status::ready) << c.waits;
    EXPECT_LT(std::chrono::steady_clock::now() - stopped_at, 2s) << c.waits;
    auto body = call.get();
    ASSERT_FALSE(body) << c.waits;
    EXPECT_EQ(body.error(), SourceError::stopped()) << c.waits;
  }

  // Counted before the call, since the cases above have left requests behind; an unchanged number
  // shows that the client whose token was already stopped sent nothing.
  const std::size_t contacted = fake.requests().size();
  std::stop_source stopped;
  stopped.request_stop();
  auto body = client->stopped_by(stopped.get_token())
                  .get_json("https://remoteok.com/at-once", hosts::kRemoteOkAllowed, whole_body);
  EXPECT_EQ(body.error(), SourceError::stopped());
  EXPECT_EQ(fake.requests().size(), contacted);
}

TEST(ConnectTo, ListIsSplitAtCommasWithBlanksDropped) {
  // The text splits into four parts at its three commas. The blanks around the second are trimmed,
  // the last two are empty and dropped, and the colons inside an entry are left as they are.
  EXPECT_EQ(
      parse_connect_to("a.example:443:127.0.0.1:8443, b.example:443:127.0.0.1:9443 ,,"),
      (std::vector<std::string>{"a.example:443:127.0.0.1:8443", "b.example:443:127.0.0.1:9443"}));
  EXPECT_TRUE(parse_connect_to("").empty());
  EXPECT_TRUE(parse_connect_to(" , ").empty());
}

TEST(ClientOptions, EnvironmentReplacesRootsAndRoutes) {
  // Environment variables belong to the whole process, so both are removed again as soon as the
  // options have been read, before any check.
  setenv("MARROWIN_CA_BUNDLE", "/tmp/test-ca.pem", 1);
  setenv("MARROWIN_CONNECT_TO", "remotive.com:443:127.0.0.1:8443", 1);
  HttpClientOptions options = client_options_from_environment();
  unsetenv("MARROWIN_CA_BUNDLE");
  unsetenv("MARROWIN_CONNECT_TO");
  EXPECT_EQ(options.ca_bundle, "/tmp/test-ca.pem");
  EXPECT_EQ(options.connect_to, std::vector<std::string>{"remotive.com:443:127.0.0.1:8443"});
  // Reads the options a second time with the variable gone: the environment is looked up on each
  // call, and without it no bundle is set.
  EXPECT_EQ(client_options_from_environment().ca_bundle, std::nullopt);
}

}  // namespace
}  // namespace marrowin
