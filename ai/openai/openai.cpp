#include "ai/openai/openai.h"

#include <string>

#include "ai/lib/json_lookup.h"
#include "ai/lib/model_json.h"
#include "core/json/parse.h"

namespace marrowin {

namespace {

constexpr std::string_view kOpenRouterTitle = "Marrowin";

}  // namespace

JsonValue openai_request(const LlmConfig& config, const AiRequest& request) {
  JsonValue body = JsonValue::object();
  body["model"] = config.model;
  body["max_tokens"] = request.max_tokens;
  body["messages"] =
      JsonValue::array({JsonValue{{"role", "system"}, {"content", std::string(request.system)}},
                        JsonValue{{"role", "user"}, {"content", std::string(request.user)}}});
  body["response_format"] =
      JsonValue{{"type", "json_schema"},
                {"json_schema", JsonValue{{"name", std::string(request.schema_name)},
                                          {"strict", true},
                                          {"schema", request.schema}}}};
  return body;
}

std::vector<HttpHeader> openai_headers(const LlmConfig& config,
                                       std::optional<std::string_view> key) {
  std::vector<HttpHeader> headers{{"content-type", "application/json"}};
  if (key)
    headers.push_back({"authorization", "Bearer " + std::string(*key)});
  if (config.provider == Provider::OpenRouter) {
    headers.push_back({"X-Title", std::string(kOpenRouterTitle)});
  }
  return headers;
}

Result<AiReply, AiError> openai_response(std::string_view body, std::string_view configured_model) {
  auto parsed = parse_json(body);
  if (!parsed)
    return Err{AiError{ai_error::InvalidJson{std::move(parsed).error().message}}};
  const JsonValue& reply = *parsed;
  // Without a first choice every look-up below finds nothing.
  static const JsonValue kNoChoice;
  const JsonValue* choices = find_at(reply, {"choices"});
  const JsonValue& choice =
      choices && choices->is_array() && !choices->empty() ? choices->front() : kNoChoice;

  const auto finish_reason = text_at(choice, {"finish_reason"});
  if (finish_reason == "content_filter")
    return Err{AiError{ai_error::Refused{}}};
  if (finish_reason == "length")
    return Err{AiError{ai_error::Truncated{}}};
  if (auto refusal = text_at(choice, {"message", "refusal"})) {
    return Err{AiError{ai_error::Refused{": " + std::string(*refusal)}}};
  }
  JsonValue answer =
      TRY(parse_model_json(text_at(choice, {"message", "content"}).value_or(std::string_view())));
  return reply_with_answer(reply, std::move(answer), configured_model, {"usage", "prompt_tokens"},
                           {"usage", "completion_tokens"});
}

}  // namespace marrowin
