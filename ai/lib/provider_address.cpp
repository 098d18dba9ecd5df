#include "ai/lib/provider_address.h"

#include <array>

#include "core/url/ip_address.h"
#include "core/url/url.h"

namespace marrowin {

namespace {

// In the order of the Provider enumeration.
constexpr std::array<std::string_view, 4> kDefaultBaseUrls{
    "https://api.anthropic.com",
    "https://api.openai.com/v1",
    "https://openrouter.ai/api/v1",
    "http://localhost:11434/v1",
};

}  // namespace

std::string_view resolve_base_url(const LlmConfig& config) {
  std::string_view base = config.base_url && !config.base_url->empty()
                              ? std::string_view(*config.base_url)
                              : kDefaultBaseUrls[static_cast<std::size_t>(config.provider)];
  while (base.ends_with('/'))
    base.remove_suffix(1);
  return base;
}

Result<Url, AddressRefusal> provider_url(std::string_view text) {
  auto url = parse_url(text);
  if (!url)
    return Err{AddressRefusal::NotAnHttpUrl};
  return std::move(*url);
}

bool is_loopback_address(const Url& url) {
  if (url.host == "localhost" || url.host == "[::1]")
    return true;
  const auto ipv4 = parse_ipv4(url.host);
  return ipv4 && (*ipv4 >> 24) == 127;
}

bool may_carry_key(const Url& url) {
  return url.scheme == "https" || is_loopback_address(url);
}

std::string refusal_sentence(AddressRefusal refusal, std::string_view address) {
  switch (refusal) {
    case AddressRefusal::NotAnHttpUrl:
      return std::string(address) + " is not a valid http or https URL";
    case AddressRefusal::KeyUnencrypted:
      break;
  }
  return "the API key would travel unencrypted: " + std::string(address) +
         " must use https unless it is a loopback address";
}

Result<std::string, std::string> request_url(std::string_view base_url, std::string_view path) {
  std::string text(base_url);
  text += path;
  auto url = provider_url(text);
  if (!url)
    return Err{refusal_sentence(url.error(), "the base address")};
  // The parsed form goes to the HTTP client, so that the host it connects to
  // is the host it checks.
  return url->href();
}

std::optional<std::string> key_address_refusal(std::string_view base_url) {
  auto url = provider_url(base_url);
  if (!url || may_carry_key(*url))
    return std::nullopt;
  return refusal_sentence(AddressRefusal::KeyUnencrypted, "the base address");
}

}  // namespace marrowin
