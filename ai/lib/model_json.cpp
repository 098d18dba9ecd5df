#include "ai/lib/model_json.h"

#include <string>

#include "ai/lib/json_lookup.h"
#include "ai/lib/take_chars.h"
#include "core/base/utf8.h"
#include "core/json/parse.h"

namespace marrowin {

namespace {

constexpr std::string_view kFence = "```";
constexpr std::string_view kJsonFence = "```json";
constexpr std::size_t kProviderMessageChars = 300;

bool remove_opening_fence(std::string_view& text) {
  for (const std::string_view opening : {kJsonFence, kFence}) {
    if (text.starts_with(opening)) {
      text.remove_prefix(opening.size());
      return true;
    }
  }
  return false;
}

std::string provider_message(std::string_view body) {
  if (auto reply = parse_json(body)) {
    if (auto message = text_at(*reply, {"error", "message"}))
      return std::string(*message);
  }
  return std::string(take_chars(body, kProviderMessageChars));
}

}  // namespace

Result<JsonValue, AiError> parse_model_json(std::string_view answer) {
  std::string_view text = trim_white_space(answer);
  if (remove_opening_fence(text)) {
    while (text.ends_with(kFence))
      text.remove_suffix(kFence.size());
  }
  auto value = parse_json(trim_white_space(text));
  if (!value)
    return Err{AiError{ai_error::InvalidJson{std::move(value).error().message}}};
  return std::move(value).release_value();
}

AiReply reply_with_answer(const JsonValue& reply, JsonValue answer,
                          std::string_view configured_model, JsonPath input_tokens,
                          JsonPath output_tokens) {
  return AiReply{.model = std::string(text_at(reply, {"model"}).value_or(configured_model)),
                 .value = std::move(answer),
                 .input_tokens = token_count_at(reply, input_tokens),
                 .output_tokens = token_count_at(reply, output_tokens)};
}

AiError provider_error(std::uint16_t status, std::string_view body) {
  if (status == 429)
    return ai_error::RateLimited{};
  std::string message = provider_message(body);
  if (status == 401 || status == 403)
    return ai_error::KeyRejected{std::move(message)};
  return ai_error::Provider{status, std::move(message)};
}

}  // namespace marrowin
