// Reading the model's answer text as JSON, and the reply of a failed status.
//
// Models sometimes wrap their JSON in a Markdown code fence although the
// request asks for bare JSON; the fence is removed before parsing:
//
//   parse_model_json("```json\n{\"a\":1}\n```");  // {"a":1}
//   provider_error(429, body);                   // RateLimited
#pragma once

#include <cstdint>
#include <string_view>

#include "ai/lib/ai_call.h"
#include "ai/lib/ai_error.h"
#include "ai/lib/json_lookup.h"
#include "core/base/result.h"
#include "core/json/value_fwd.h"

namespace marrowin {

// Trims white space; removes an opening fence ("```json" or "```", the test
// case-sensitive) and then, only when one was removed, every closing fence at
// the end; trims again and parses. A failure is InvalidJson with the JSON
// reader's description.
Result<JsonValue, AiError> parse_model_json(std::string_view answer);

// The reply record around a parsed answer: the model the reply names (else
// the configured one) and the token counts at the provider's usage paths.
AiReply reply_with_answer(const JsonValue& reply, JsonValue answer,
                          std::string_view configured_model, JsonPath input_tokens,
                          JsonPath output_tokens);

// A status outside 200 to 299: 401 and 403 reject the key, 429 is the rate
// limit, anything else is a provider error. The message is the reply's
// "/error/message" text, else the first 300 characters of the body.
AiError provider_error(std::uint16_t status, std::string_view body);

}  // namespace marrowin
