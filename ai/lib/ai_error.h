// The eight ways one AI call can fail, and the sentence the user reads for
// each.
//
// The sentences begin in lower case and end without a full stop, so that a
// command can pass them on as its error text unchanged:
//
//   AiError error = ai_error::Refused{": unsafe request"};
//   ai_error_message(error);  // "the model declined this request: unsafe request"
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "core/records/ai_settings.h"

namespace marrowin {

namespace ai_error {

// No usable key for a provider that needs one; nothing was sent.
struct MissingKey {
  marrowin::Provider provider;
};
// Status 401 or 403, with the provider's message.
struct KeyRejected {
  std::string message;
};
// Status 429.
struct RateLimited {};
// The model declined; `detail` is empty or ": " and the provider's reason.
struct Refused {
  std::string detail;
};
// The answer hit the token budget.
struct Truncated {};
// A reply or an answer that is not JSON, with the JSON reader's description.
struct InvalidJson {
  std::string message;
};
// Any other status outside 200 to 299.
struct Provider {
  std::uint16_t status = 0;
  std::string message;
};
// Sending the request or reading the reply failed, with the HTTP client's
// description.
struct Unreachable {
  std::string message;
};

}  // namespace ai_error

using AiError = std::variant<ai_error::MissingKey, ai_error::KeyRejected, ai_error::RateLimited,
                             ai_error::Refused, ai_error::Truncated, ai_error::InvalidJson,
                             ai_error::Provider, ai_error::Unreachable>;

// "Anthropic", "OpenAI", "OpenRouter" or "Ollama".
std::string_view provider_label(Provider provider);

std::string ai_error_message(const AiError& error);

}  // namespace marrowin
