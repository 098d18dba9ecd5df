// Plain forms of what the wire code produces, so that tables of cases can
// compare them directly: the outcome of reading a reply as one line (the
// error's sentence, or the model, the answer as compact JSON and the token
// counts), and request headers as name-value pairs.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ai/lib/ai_call.h"
#include "ai/lib/ai_error.h"
#include "ai/lib/ai_http_client.h"
#include "core/base/result.h"
#include "core/json/writer.h"

namespace marrowin {

inline std::string reply_outcome(const Result<AiReply, AiError>& result) {
  if (!result)
    return ai_error_message(result.error());
  return result->model + " " + json_text(result->value) + " " +
         std::to_string(result->input_tokens) + "/" + std::to_string(result->output_tokens);
}

using HeaderPairs = std::vector<std::pair<std::string, std::string>>;

inline HeaderPairs header_pairs(const std::vector<HttpHeader>& headers) {
  HeaderPairs pairs;
  for (const HttpHeader& header : headers)
    pairs.emplace_back(header.name, header.value);
  return pairs;
}

}  // namespace marrowin
