// The OpenAI-compatible chat-completions interface, spoken by OpenAI,
// OpenRouter and a local Ollama server: the request body, its headers and
// the reading of a reply.
//
// The schema goes in as a named, strict JSON-schema response format; the
// system and user texts are the two messages.
//
//   std::string body = json_text(openai_request(config, request));
//   auto headers = openai_headers(config, usable_key);
//   auto reply = openai_response(response.body, config.model);
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "ai/lib/ai_call.h"
#include "ai/lib/ai_error.h"
#include "ai/lib/ai_http_client.h"
#include "core/base/result.h"
#include "core/json/value_fwd.h"
#include "core/records/ai_settings.h"

namespace marrowin {

inline constexpr std::string_view kChatCompletionsPath = "/chat/completions";

JsonValue openai_request(const LlmConfig& config, const AiRequest& request);

// "content-type"; the bearer authorization when a usable key is given;
// "X-Title" for OpenRouter only; in this order.
std::vector<HttpHeader> openai_headers(const LlmConfig& config,
                                       std::optional<std::string_view> key);

// Reads the body of a 2xx reply through its first choice: a content filter
// or a refusal text is Refused, a stop at the length limit Truncated, else
// the message content is the answer.
Result<AiReply, AiError> openai_response(std::string_view body, std::string_view configured_model);

}  // namespace marrowin
