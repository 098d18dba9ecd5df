#include "ai/lib/ai_complete.h"

#include <string>
#include <vector>

#include "ai/anthropic/anthropic.h"
#include "ai/lib/model_json.h"
#include "ai/lib/provider_address.h"
#include "ai/openai/openai.h"
#include "core/base/utf8.h"
#include "core/json/writer.h"

namespace marrowin {

namespace {

std::optional<std::string_view> usable_key(std::optional<std::string_view> key) {
  if (!key || trim_white_space(*key).empty())
    return std::nullopt;
  return key;
}

// What one wire form needs to send a request and read its reply.
struct Exchange {
  std::string_view path;
  JsonValue body;
  std::vector<HttpHeader> headers;
  Result<AiReply, AiError> (*read_reply)(std::string_view body, std::string_view model);
};

Exchange exchange_for(const LlmConfig& config, const AiRequest& request,
                      std::optional<std::string_view> key) {
  switch (config.provider) {
    case Provider::Anthropic:
      return {kAnthropicPath, anthropic_request(config, request),
              anthropic_headers(config, key.value_or(std::string_view())), &anthropic_response};
    case Provider::OpenAi:
    case Provider::OpenRouter:
    case Provider::Ollama:
      break;
  }
  return {kChatCompletionsPath, openai_request(config, request), openai_headers(config, key),
          &openai_response};
}

}  // namespace

Result<AiReply, AiError> ai_complete(const AiHttpClient& client, const LlmConfig& config,
                                     const AiRequest& request,
                                     std::optional<std::string_view> key) {
  const auto usable = usable_key(key);
  if (!usable && config.provider != Provider::Ollama) {
    return Err{AiError{ai_error::MissingKey{config.provider}}};
  }
  const Exchange exchange = exchange_for(config, request, usable);
  auto url = request_url(resolve_base_url(config), exchange.path);
  if (!url)
    return Err{AiError{ai_error::Unreachable{std::move(url).error()}}};
  auto response = client.post(*url, exchange.headers, json_text(exchange.body));
  if (!response)
    return Err{AiError{ai_error::Unreachable{std::move(response).error()}}};
  if (response->status < 200 || response->status > 299) {
    return Err{provider_error(response->status, response->body)};
  }
  return exchange.read_reply(response->body, config.model);
}

}  // namespace marrowin
