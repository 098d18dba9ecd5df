#include "ai/lib/ai_complete.h"

#include <gtest/gtest.h>

#include <thread>

#include "ai/testing/fake_ai_server.h"
#include "ai/tests/wire_outcome.h"

namespace marrowin {
namespace {

using testing::FakeAiServer;
using testing::ScriptedReply;

const JsonValue kSchema{{"type", "object"}};
const AiRequest kRequest{.system = "Be brief.",
                         .user = "Say hi.",
                         .schema_name = "greeting",
                         .schema = kSchema,
                         .max_tokens = 16000};

std::shared_ptr<AiHttpClient> make_client(
    std::chrono::milliseconds deadline = AiHttpClientOptions().deadline) {
  return AiHttpClient::create({.deadline = deadline});
}

// Each provider's request as it reaches the server.
struct ProviderCase {
  Provider provider;
  std::string_view model;
  std::string_view prefix;  // the base address's path
  std::string_view path;
  std::map<std::string, std::string> headers;  // those the call sets itself
  std::string_view body;
};

// The three OpenAI-compatible providers send the same body.
constexpr std::string_view kChatBody =
    R"({"max_tokens":16000,"messages":[{"content":"Be brief.","role":"system"},)"
    R"({"content":"Say hi.","role":"user"}],"model":"gpt-test","response_format":)"
    R"({"json_schema":{"name":"greeting","schema":{"type":"object"},"strict":true},)"
    R"("type":"json_schema"}})";

const ProviderCase kProviders[] = {
    {Provider::Anthropic,
     "claude-test",
     "",
     "/v1/messages",
     {{"x-api-key", "key-1"},
      {"anthropic-version", "2023-06-01"},
      {"content-type", "application/json"}},
     R"({"max_tokens":16000,"messages":[{"content":"Say hi.","role":"user"}],)"
     R"("model":"claude-test","output_config":{"effort":"medium","format":{"schema":)"
     R"({"type":"object"},"type":"json_schema"}},"system":"Be brief."})"},
    {Provider::OpenAi,
     "gpt-test",
     "/v1",
     "/v1/chat/completions",
     {{"authorization", "Bearer key-1"}, {"content-type", "application/json"}},
     kChatBody},
    {Provider::OpenRouter,
     "gpt-test",
     "/api/v1",
     "/api/v1/chat/completions",
     {{"authorization", "Bearer key-1"},
      {"content-type", "application/json"},
      {"x-title", "Marrowin"}},
     kChatBody},
    {Provider::Ollama,
     "gpt-test",
     "/v1",
     "/v1/chat/completions",
     {{"authorization", "Bearer key-1"}, {"content-type", "application/json"}},
     kChatBody},
};

LlmConfig config_for(const ProviderCase& c, const FakeAiServer& server) {
  return LlmConfig{.provider = c.provider,
                   .model = std::string(c.model),
                   .base_url = server.base_url(c.prefix) + "/"};
}

bool is_anthropic(Provider provider) {
  return provider == Provider::Anthropic;
}

TEST(AiCompleteTest, EachProviderGetsItsExactRequestAndItsAnswerIsRead) {
  const auto client = make_client();
  for (const ProviderCase& c : kProviders) {
    FakeAiServer server;
    const std::string_view answer = R"({"greeting":"hi"})";
    server.reply({.body = is_anthropic(c.provider) ? testing::anthropic_reply_body(answer)
                                                   : testing::openai_reply_body(answer)});
    const auto reply = ai_complete(*client, config_for(c, server), kRequest, "key-1");
    EXPECT_EQ(reply_outcome(reply), is_anthropic(c.provider)
                                        ? R"(claude-test {"greeting":"hi"} 11/7)"
                                        : R"(gpt-test {"greeting":"hi"} 13/5)");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& sent = requests[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, c.path);
    EXPECT_EQ(sent.body, c.body);
    for (const auto& [name, value] : c.headers)
      EXPECT_EQ(sent.header(name), value) << name;
    for (const std::string_view absent :
         {"x-api-key", "authorization", "x-title", "anthropic-beta"}) {
      if (!c.headers.contains(std::string(absent))) {
        EXPECT_FALSE(sent.header(absent)) << absent;
      }
    }
  }
}

TEST(AiCompleteTest, RepliesOfEveryKindBecomeTheirSentence) {
  struct Scenario {
    int status;
    std::string anthropic_body;
    std::string openai_body;
    std::string_view sentence;
  };
  const std::string error_body = R"({"error":{"type":"x","message":"bad key"}})";
  const Scenario scenarios[] = {
      {200, R"({"content":[],"stop_reason":"refusal","stop_details":{"explanation":"no"}})",
       R"({"choices":[{"message":{"content":null,"refusal":"no"}}]})",
       "the model declined this request: no"},
      {200, R"({"content":[{"type":"text","text":"{\"a\":"}],"stop_reason":"max_tokens"})",
       R"({"choices":[{"message":{"content":"{\"a\":"},"finish_reason":"length"}]})",
       "the response was cut off before it finished (raise max tokens)"},
      {200, testing::anthropic_reply_body("Sure! {}"), testing::openai_reply_body("Sure! {}"),
       "the model returned invalid JSON: expected value at line 1 column 1"},
      {429, error_body, error_body, "rate limited by the provider; try again shortly"},
      {401, error_body, error_body, "the API key was rejected (bad key)"},
      {403, error_body, error_body, "the API key was rejected (bad key)"},
      {529, R"({"error":{"message":"Overloaded"}})", R"({"error":{"message":"Overloaded"}})",
       "provider error 529: Overloaded"},
      {502, "upstream down", "upstream down", "provider error 502: upstream down"},
  };
  const auto client = make_client();
  for (const ProviderCase& c : kProviders) {
    FakeAiServer server;
    for (const Scenario& s : scenarios) {
      server.reply({.status = s.status,
                    .body = is_anthropic(c.provider) ? s.anthropic_body : s.openai_body});
    }
    for (const Scenario& s : scenarios) {
      const auto reply = ai_complete(*client, config_for(c, server), kRequest, "key-1");
      EXPECT_EQ(reply_outcome(reply), s.sentence) << static_cast<int>(c.provider);
    }
  }
}

TEST(AiCompleteTest, ClosedPortIsUnreachableForEveryProvider) {
  const auto client = make_client();
  for (const ProviderCase& c : kProviders) {
    LlmConfig config;
    {
      FakeAiServer server;
      config = config_for(c, server);
    }
    const std::string outcome = reply_outcome(ai_complete(*client, config, kRequest, "key-1"));
    EXPECT_TRUE(outcome.starts_with("could not reach the provider: ")) << outcome;
  }
}

TEST(AiCompleteTest, KeyRulesDecideBeforeAnythingIsSent) {
  const struct {
    Provider provider;
    std::optional<std::string_view> key;
    std::string_view outcome;  // empty: the call succeeds
    bool authorized;
  } cases[] = {
      {Provider::Anthropic, std::nullopt, "an API key is required for Anthropic", false},
      {Provider::OpenAi, " \t\n", "an API key is required for OpenAI", false},
      {Provider::OpenRouter, "", "an API key is required for OpenRouter", false},
      {Provider::Ollama, std::nullopt, "", false},
      {Provider::Ollama, "   ", "", false},
      {Provider::Ollama, "local", "", true},
  };
  const auto client = make_client();
  for (const auto& [provider, key, outcome, authorized] : cases) {
    FakeAiServer server;
    server.reply({.body = testing::openai_reply_body("{}")});
    const LlmConfig config{.provider = provider, .model = "m", .base_url = server.base_url()};
    const auto reply = ai_complete(*client, config, kRequest, key);
    const auto requests = server.requests();
    if (!outcome.empty()) {
      EXPECT_EQ(reply_outcome(reply), outcome);
      EXPECT_TRUE(requests.empty());
      continue;
    }
    EXPECT_TRUE(reply) << reply_outcome(reply);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("authorization").has_value(), authorized);
  }
}

// A server elsewhere on the user's network, "gpu-box.lan", is played on
// loopback under its own name. A request goes to it over plain http only
// without the key; a redirect there leaves the key behind.
TEST(AiCompleteTest, PlainHttpReachesOtherHostsOnlyWithoutTheKey) {
  enum class Host { Network, Loopback, Localhost };
  enum class Redirect { None, SameOrigin, NetworkServer };
  const struct {
    const char* name;
    Provider provider;
    Host host;
    std::optional<std::string_view> key;
    Redirect redirect;
    bool sent;  // false: refused with nothing sent
    bool key_at_target;
  } cases[] = {
      {"network server without a key", Provider::Ollama, Host::Network, std::nullopt,
       Redirect::None, true, false},
      {"network server with a blank key", Provider::Ollama, Host::Network, "  ", Redirect::None,
       true, false},
      {"network server with a key", Provider::Ollama, Host::Network, "key-1", Redirect::None, false,
       false},
      {"network server for a keyed provider", Provider::OpenAi, Host::Network, "key-1",
       Redirect::None, false, false},
      {"loopback address with a key", Provider::OpenAi, Host::Loopback, "key-1", Redirect::None,
       true, true},
      {"localhost with a key", Provider::Anthropic, Host::Localhost, "key-1", Redirect::None, true,
       true},
      {"network server redirecting within itself", Provider::Ollama, Host::Network, std::nullopt,
       Redirect::SameOrigin, true, false},
      {"network server redirecting to another", Provider::Ollama, Host::Network, std::nullopt,
       Redirect::NetworkServer, true, false},
      {"loopback with a key redirecting to the network", Provider::OpenRouter, Host::Loopback,
       "key-1", Redirect::NetworkServer, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeAiServer configured;
    FakeAiServer other;
    const auto on_network = [](const FakeAiServer& server) {
      return "gpu-box.lan:" + std::to_string(server.port());
    };
    const auto client = AiHttpClient::create(
        {.connect_to = {on_network(configured) + ":127.0.0.1:" + std::to_string(configured.port()),
                        on_network(other) + ":127.0.0.1:" + std::to_string(other.port())}});
    const std::string base_url =
        c.host == Host::Network     ? "http://" + on_network(configured) + "/v1"
        : c.host == Host::Localhost ? "http://localhost:" + std::to_string(configured.port())
                                    : configured.base_url("/v1");
    const std::string reply_body = is_anthropic(c.provider) ? testing::anthropic_reply_body("{}")
                                                            : testing::openai_reply_body("{}");
    FakeAiServer& target = c.redirect == Redirect::NetworkServer ? other : configured;
    if (c.redirect == Redirect::SameOrigin)
      configured.reply({.status = 307, .headers = {{"Location", base_url + "/moved"}}});
    if (c.redirect == Redirect::NetworkServer) {
      configured.reply(
          {.status = 308, .headers = {{"Location", "http://" + on_network(other) + "/moved"}}});
    }
    target.reply({.body = reply_body});

    const LlmConfig config{.provider = c.provider, .model = "m", .base_url = base_url};
    const std::string outcome = reply_outcome(ai_complete(*client, config, kRequest, c.key));

    if (!c.sent) {
      EXPECT_EQ(outcome,
                "could not reach the provider: the API key would travel unencrypted: the base "
                "address must use https unless it is a loopback address");
      EXPECT_TRUE(configured.requests().empty());
      continue;
    }
    EXPECT_EQ(outcome.substr(0, 9), is_anthropic(c.provider) ? "claude-te" : "gpt-test ");
    const auto at_target = target.requests();
    ASSERT_FALSE(at_target.empty());
    const std::string_view key_header = is_anthropic(c.provider) ? "x-api-key" : "authorization";
    EXPECT_EQ(at_target.back().header(key_header).has_value(), c.key_at_target);
    EXPECT_EQ(at_target.back().path.ends_with("/moved"), c.redirect != Redirect::None);
  }
}

// The configured server redirects once; the request that follows reaches
// it again or another origin: a server on another port, or the same server
// named by another host.
TEST(AiCompleteTest, RedirectsAreFollowedWithTheKeyOnlyToTheConfiguredOrigin) {
  const auto client = make_client();
  enum class Target { SameOrigin, OtherPort, OtherHost };
  const struct {
    const char* name;
    Provider provider;
    int status;
    Target target;
    std::string_view method;
    bool keeps_key;
  } cases[] = {
      {"307, same origin", Provider::Anthropic, 307, Target::SameOrigin, "POST", true},
      {"308, other port", Provider::Anthropic, 308, Target::OtherPort, "POST", false},
      {"307, other host", Provider::OpenAi, 307, Target::OtherHost, "POST", false},
      {"302, same origin", Provider::OpenRouter, 302, Target::SameOrigin, "GET", true},
      {"303, other port", Provider::OpenAi, 303, Target::OtherPort, "GET", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeAiServer configured;
    FakeAiServer other;
    FakeAiServer& target = c.target == Target::OtherPort ? other : configured;
    const std::string location =
        c.target == Target::OtherHost
            ? "http://localhost:" + std::to_string(configured.port()) + "/moved"
            : target.base_url("/moved");
    configured.reply({.status = c.status, .headers = {{"Location", location}}});
    target.reply({.body = is_anthropic(c.provider) ? testing::anthropic_reply_body("{}")
                                                   : testing::openai_reply_body("{}")});
    const LlmConfig config{.provider = c.provider, .model = "m", .base_url = configured.base_url()};
    EXPECT_EQ(reply_outcome(ai_complete(*client, config, kRequest, "key-1")).substr(0, 9),
              is_anthropic(c.provider) ? "claude-te" : "gpt-test ");

    const auto requests = target.requests();
    ASSERT_EQ(requests.size(), &target == &configured ? 2u : 1u);
    const auto& followed = requests.back();
    EXPECT_EQ(followed.path, "/moved");
    EXPECT_EQ(followed.method, c.method);
    EXPECT_EQ(followed.body.empty(), c.method == "GET");
    EXPECT_EQ(followed.header("content-type").has_value(), c.method == "POST");
    const std::string_view key_header = is_anthropic(c.provider) ? "x-api-key" : "authorization";
    EXPECT_EQ(followed.header(key_header).has_value(), c.keeps_key);
    EXPECT_TRUE(configured.requests().front().header(key_header));
  }
}

TEST(AiCompleteTest, RedirectsStopAtTen) {
  const auto client = make_client();
  FakeAiServer server;
  const LlmConfig config{.provider = Provider::Ollama, .model = "m", .base_url = server.base_url()};
  for (int i = 0; i < 11; ++i)
    server.reply({.status = 307, .headers = {{"Location", server.base_url("/again")}}});
  EXPECT_EQ(reply_outcome(ai_complete(*client, config, kRequest, std::nullopt)),
            "could not reach the provider: too many redirects (more than 10)");
  EXPECT_EQ(server.requests().size(), 11u);
}

// The redirect takes most of the second, so the request it leads to has
// what is left, not a second of its own.
TEST(AiCompleteTest, OneDeadlineCoversEveryRedirect) {
  const auto client = make_client(std::chrono::milliseconds(1000));
  FakeAiServer configured;
  FakeAiServer moved;
  configured.reply(
      {.status = 307, .headers = {{"Location", moved.base_url("/slow")}}, .held = true});
  moved.reply({.body = testing::openai_reply_body("{}"), .held = true});
  std::thread release_redirect([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    configured.release_held();
  });
  const LlmConfig config{
      .provider = Provider::Ollama, .model = "m", .base_url = configured.base_url()};
  const auto started = std::chrono::steady_clock::now();
  const std::string outcome = reply_outcome(ai_complete(*client, config, kRequest, std::nullopt));
  const auto took = std::chrono::steady_clock::now() - started;
  release_redirect.join();
  moved.release_held();
  EXPECT_NE(outcome.find("timed out"), std::string::npos) << outcome;
  EXPECT_EQ(moved.requests().size(), 1u);
  EXPECT_LT(took, std::chrono::milliseconds(1500));
}

TEST(AiCompleteTest, ReplyBodyIsDecodedByItsCharset) {
  const auto client = make_client();
  FakeAiServer server;
  server.reply({.status = 500,
                .body = "Serveur surcharg\xE9",
                .content_type = "text/plain; charset=iso-8859-1"});
  const LlmConfig config{.provider = Provider::Ollama, .model = "m", .base_url = server.base_url()};
  EXPECT_EQ(reply_outcome(ai_complete(*client, config, kRequest, std::nullopt)),
            "provider error 500: Serveur surcharg\xC3\xA9");
}

TEST(AiCompleteTest, OversizedReplyBodyIsRefused) {
  const auto client = make_client();
  FakeAiServer server;
  server.reply({.body = std::string(AiHttpClient::kMaxBodyBytes + 1, ' ')});
  const LlmConfig config{.provider = Provider::Ollama, .model = "m", .base_url = server.base_url()};
  EXPECT_EQ(reply_outcome(ai_complete(*client, config, kRequest, std::nullopt)),
            "could not reach the provider: the response body is larger than 32 MiB");
}

TEST(AiCompleteTest, DeadlineCoversTheWholeExchange) {
  const auto client = make_client(std::chrono::milliseconds(200));
  FakeAiServer server;
  server.reply({.body = testing::openai_reply_body("{}"), .held = true});
  const LlmConfig config{.provider = Provider::Ollama, .model = "m", .base_url = server.base_url()};
  const std::string outcome = reply_outcome(ai_complete(*client, config, kRequest, std::nullopt));
  server.release_held();
  EXPECT_TRUE(outcome.starts_with("could not reach the provider: ")) << outcome;
  EXPECT_NE(outcome.find("timed out"), std::string::npos) << outcome;
}

// Closing the application does not wait for the provider's answer.
TEST(AiCompleteTest, TheApplicationsStopEndsACallWithinASecond) {
  std::stop_source stop;
  const auto client = AiHttpClient::create({.stop = stop.get_token()});
  FakeAiServer server;
  server.reply({.body = testing::openai_reply_body("{}"), .held = true});
  const LlmConfig config{.provider = Provider::Ollama, .model = "m", .base_url = server.base_url()};
  std::jthread stopper([&] {
    while (server.requests().empty())
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    stop.request_stop();
  });
  const auto started = std::chrono::steady_clock::now();
  const std::string outcome = reply_outcome(ai_complete(*client, config, kRequest, std::nullopt));
  const auto waited = std::chrono::steady_clock::now() - started;
  server.release_held();
  EXPECT_EQ(outcome, "could not reach the provider: stopped before the exchange ended");
  EXPECT_LT(waited, std::chrono::seconds(3));
}

// A key with a line break could smuggle in a header; one with a tab would
// not arrive as stored. Neither is sent.
TEST(AiCompleteTest, KeyWithAControlCharacterIsNotSent) {
  const auto client = make_client();
  FakeAiServer server;
  const LlmConfig config{
      .provider = Provider::Anthropic, .model = "m", .base_url = server.base_url()};
  for (const std::string_view key : {"key\r\nx-injected: 1", "key\tpart"}) {
    const auto reply = ai_complete(*client, config, kRequest, key);
    EXPECT_EQ(reply_outcome(reply),
              "could not reach the provider: a request header holds a control character");
  }
  EXPECT_TRUE(server.requests().empty());
}

TEST(AiCompleteTest, OneClientServesCallsFromManyThreads) {
  const auto client = make_client();
  FakeAiServer server;
  constexpr int kCalls = 8;
  for (int i = 0; i < kCalls; ++i)
    server.reply({.body = testing::openai_reply_body("[1]")});
  const LlmConfig config{.provider = Provider::Ollama, .model = "m", .base_url = server.base_url()};
  std::vector<std::string> outcomes(kCalls);
  std::vector<std::thread> threads;
  threads.reserve(kCalls);
  for (int i = 0; i < kCalls; ++i) {
    threads.emplace_back([&, i] {
      outcomes[i] = reply_outcome(ai_complete(*client, config, kRequest, std::nullopt));
    });
  }
  for (auto& thread : threads)
    thread.join();
  for (const auto& outcome : outcomes)
    EXPECT_EQ(outcome, "gpt-test [1] 13/5");
  EXPECT_EQ(server.requests().size(), static_cast<std::size_t>(kCalls));
}

}  // namespace
}  // namespace marrowin
