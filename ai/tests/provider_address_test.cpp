#include "ai/lib/provider_address.h"

#include <gtest/gtest.h>

namespace marrowin {
namespace {

TEST(ProviderAddressTest, BaseAddressIsTheConfiguredOneOrTheProvidersDefault) {
  const struct {
    Provider provider;
    std::optional<std::string> base_url;
    std::string_view resolved;
  } cases[] = {
      {Provider::Anthropic, std::nullopt, "https://api.anthropic.com"},
      {Provider::OpenAi, std::nullopt, "https://api.openai.com/v1"},
      {Provider::OpenRouter, std::nullopt, "https://openrouter.ai/api/v1"},
      {Provider::Ollama, std::nullopt, "http://localhost:11434/v1"},
      {Provider::OpenAi, "", "https://api.openai.com/v1"},
      {Provider::OpenAi, "https://proxy.example/v1///", "https://proxy.example/v1"},
      // Kept as stored: not trimmed, only trailing slashes go.
      {Provider::Anthropic, "   ", "   "},
      {Provider::Anthropic, " https://a.example/ /", " https://a.example/ "},
  };
  for (const auto& [provider, base_url, resolved] : cases) {
    const LlmConfig config{.provider = provider, .model = "m", .base_url = base_url};
    EXPECT_EQ(resolve_base_url(config), resolved) << base_url.value_or("(none)");
  }
}

TEST(ProviderAddressTest, KeyTravelsOnlyOverHttpsOrToThisMachine) {
  const struct {
    std::string_view base_url;
    std::optional<std::string_view> url;  // none: refused
  } cases[] = {
      {"https://api.anthropic.com", "https://api.anthropic.com/v1/messages"},
      {"http://localhost:11434/v1", "http://localhost:11434/v1/v1/messages"},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080/v1/messages"},
      {"http://127.200.3.4", "http://127.200.3.4/v1/messages"},
      {"http://[::1]:9000", "http://[::1]:9000/v1/messages"},
      {"HTTP://LOCALHOST:1", "http://localhost:1/v1/messages"},
      {"http://api.openai.com/v1", std::nullopt},
      {"http://128.0.0.1", std::nullopt},
      {"http://localhost.example.com", std::nullopt},
      {"http://[::2]", std::nullopt},
      {"http://10.0.0.1:11434", std::nullopt},
      {"ftp://localhost", std::nullopt},
      {"   ", std::nullopt},
      {"localhost:11434", std::nullopt},
  };
  for (const auto& [base_url, url] : cases) {
    const auto built = request_url(base_url, "/v1/messages");
    if (url) {
      ASSERT_TRUE(built) << base_url << ": " << built.error();
      EXPECT_EQ(*built, *url);
    } else {
      EXPECT_FALSE(built) << base_url;
    }
  }
}

TEST(ProviderAddressTest, RefusalExplainsWithoutQuotingTheAddress) {
  EXPECT_EQ(request_url("http://api.example.com/v1?key=secret", "/chat/completions").error(),
            "the base address must use https unless it is a loopback address");
  EXPECT_EQ(request_url("   ", "/chat/completions").error(),
            "the base address is not a valid http or https URL");
}

}  // namespace
}  // namespace marrowin
