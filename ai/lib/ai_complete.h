// Sending one structured request to the provider the user chose and reading
// its answer as a JSON value.
//
// Anthropic speaks its messages interface; OpenAI, OpenRouter and Ollama the
// chat-completions interface. Each call is one POST: no retry, no fallback
// to another provider, no cache. It blocks until the reply has been read, so
// the caller runs it on a worker thread. Usage accounting is the caller's,
// from the reply's model and token counts.
//
//   auto reply = ai_complete(*client, config, request, key);
//   if (!reply) return Err{ai_error_message(reply.error())};
#pragma once

#include <optional>
#include <string_view>

#include "ai/lib/ai_call.h"
#include "ai/lib/ai_error.h"
#include "ai/lib/ai_http_client.h"
#include "core/base/result.h"
#include "core/records/ai_settings.h"

namespace marrowin {

// `key` is the provider's API key as the credential store gave it. It is
// usable when, trimmed of white space, it is not empty; it is then sent
// untrimmed. Every provider but Ollama needs one (MissingKey, nothing sent).
Result<AiReply, AiError> ai_complete(const AiHttpClient& client, const LlmConfig& config,
                                     const AiRequest& request, std::optional<std::string_view> key);

}  // namespace marrowin
