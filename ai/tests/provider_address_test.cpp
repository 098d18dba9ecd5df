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

// Any http or https address is one to send to; a key may go only over
// https or to a loopback host as the address writes it.
TEST(ProviderAddressTest, KeyTravelsOnlyOverHttpsOrToThisMachine) {
  const struct {
    std::string_view base_url;
    std::optional<std::string_view> url;  // none: not an address
    bool may_carry_key;
  } cases[] = {
      {"https://api.anthropic.com", "https://api.anthropic.com/v1/messages", true},
      {"https://10.0.0.1:8443", "https://10.0.0.1:8443/v1/messages", true},
      {"http://localhost:11434/v1", "http://localhost:11434/v1/v1/messages", true},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080/v1/messages", true},
      {"http://127.200.3.4", "http://127.200.3.4/v1/messages", true},
      {"http://[::1]:9000", "http://[::1]:9000/v1/messages", true},
      {"HTTP://LOCALHOST:1", "http://localhost:1/v1/messages", true},
      {"http://gpu-box.lan:11434/v1", "http://gpu-box.lan:11434/v1/v1/messages", false},
      {"http://api.openai.com/v1", "http://api.openai.com/v1/v1/messages", false},
      {"http://128.0.0.1", "http://128.0.0.1/v1/messages", false},
      {"http://localhost.example.com", "http://localhost.example.com/v1/messages", false},
      {"http://[::2]", "http://[::2]/v1/messages", false},
      {"http://10.0.0.1:11434", "http://10.0.0.1:11434/v1/messages", false},
      {"ftp://localhost", std::nullopt, false},
      {"   ", std::nullopt, false},
      {"localhost:11434", std::nullopt, false},
  };
  for (const auto& [base_url, url, may_carry] : cases) {
    const auto built = request_url(base_url, "/v1/messages");
    EXPECT_EQ(key_address_refusal(base_url).has_value(), url && !may_carry) << base_url;
    if (!url) {
      EXPECT_FALSE(built) << base_url;
      continue;
    }
    ASSERT_TRUE(built) << base_url << ": " << built.error();
    EXPECT_EQ(*built, *url);
    EXPECT_EQ(may_carry_key(*provider_url(*built)), may_carry) << base_url;
  }
}

TEST(ProviderAddressTest, RefusalExplainsWithoutQuotingTheAddress) {
  EXPECT_EQ(key_address_refusal("http://api.example.com/v1?key=secret"),
            "the API key would travel unencrypted: the base address must use https unless it is "
            "a loopback address");
  EXPECT_EQ(request_url("   ", "/chat/completions").error(),
            "the base address is not a valid http or https URL");
}

}  // namespace
}  // namespace marrowin
