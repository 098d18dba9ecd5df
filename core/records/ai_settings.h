// The user's choice of AI provider and model, and the answer of the AI
// settings view.
//
// LlmConfig is stored as JSON text under the setting "ai_config" and arrives
// as the `config` argument of `save_ai_settings`; `provider` and `model` are
// required, `base_url` and `effort` may be absent or null (none), also at the
// end of the array form, which needs at least the first two values:
//
//   auto config = read_text<LlmConfig>(stored);  // the stored setting
//   auto sent = take_arg<LlmConfig>(args, "config", "save_ai_settings");
//   auto provider = take_arg<Provider>(args, "provider", "delete_api_key");
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "core/records/json_extern.h"
#include "core/records/record.h"

namespace marrowin {

enum class Provider {
  Anthropic,
  OpenAi,
  OpenRouter,
  Ollama,  // a local server; it takes no key
};

template <>
struct EnumOf<Provider> {
  static constexpr std::array<std::string_view, 4> names{"anthropic", "openai", "openrouter",
                                                         "ollama"};
};

struct LlmConfig {
  Provider provider = Provider::Anthropic;
  std::string model;
  // The provider's server address; none or empty means its default address.
  std::optional<std::string> base_url;
  // The effort level of Anthropic requests; none means the AI layer's default.
  std::optional<std::string> effort;

  bool operator==(const LlmConfig&) const = default;
};

template <>
struct RecordOf<LlmConfig> {
  static constexpr std::string_view name = "LlmConfig";
  static constexpr auto fields =
      std::tuple{field("provider", &LlmConfig::provider), field("model", &LlmConfig::model),
                 field("base_url", &LlmConfig::base_url, Reading::Default),
                 field("effort", &LlmConfig::effort, Reading::Default)};
};

// Its JSON code is compiled once, in ai_settings.cpp.
MARROWIN_EXTERN_JSON_CODE(LlmConfig);

// Whether the credential store holds a key for a provider; written as a
// two-element array, the provider's name and then the flag.
using KeyFlag = std::pair<Provider, bool>;

// The answer of `get_ai_settings`: the stored configuration (none when
// nothing is stored or the stored text does not read) and one key flag per
// provider that takes a key. It is only written, never read.
struct AiSettings {
  std::optional<LlmConfig> config;
  std::vector<KeyFlag> keys;
};

template <>
struct RecordOf<AiSettings> {
  static constexpr std::string_view name = "AiSettings";
  static constexpr auto fields =
      std::tuple{field("config", &AiSettings::config), field("keys", &AiSettings::keys)};
};

}  // namespace marrowin
