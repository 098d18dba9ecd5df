// The Anthropic messages interface: the request body, its headers and the
// reading of a reply.
//
// The answer's schema goes in as the output format, the system text as the
// top-level "system" and the user text as the one message. A few models get
// the server-side fallback beta, which adds a header and a body member.
//
//   std::string body = json_text(anthropic_request(config, request));
//   auto headers = anthropic_headers(config, key);
//   auto reply = anthropic_response(response.body, config.model);
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ai/lib/ai_call.h"
#include "ai/lib/ai_error.h"
#include "ai/lib/ai_http_client.h"
#include "core/base/result.h"
#include "core/json/value_fwd.h"
#include "core/records/ai_settings.h"

namespace marrowin {

inline constexpr std::string_view kAnthropicPath = "/v1/messages";

JsonValue anthropic_request(const LlmConfig& config, const AiRequest& request);

// "x-api-key", "anthropic-version", "content-type" and, for the fallback
// models, "anthropic-beta", in this order.
std::vector<HttpHeader> anthropic_headers(const LlmConfig& config, std::string_view key);

// Reads the body of a 2xx reply: a stop at the token budget is Truncated, a
// refusal is Refused, else the text blocks of "content" are the answer.
Result<AiReply, AiError> anthropic_response(std::string_view body,
                                            std::string_view configured_model);

// The "text" of every text block of the content, joined with nothing between.
std::string anthropic_text(const JsonValue& content);

}  // namespace marrowin
