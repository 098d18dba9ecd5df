// The records of one structured AI call: the texts a prompt builder
// produces, the request the sender takes and the reply it gives back.
//
// A request only refers to its texts and schema; the caller keeps them alive
// for the duration of the call and the sender copies what it needs into the
// request body:
//
//   Prompt prompt = evaluation_prompt(profile, job);
//   JsonValue schema = evaluation_schema();
//   AiRequest request{.system = prompt.system, .user = prompt.user,
//                     .schema_name = "job_evaluation", .schema = schema,
//                     .max_tokens = 16000};
//   auto reply = ai_complete(client, config, request, key);
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/json/value.h"

namespace marrowin {

// The two texts every prompt builder returns.
struct Prompt {
  std::string system;
  std::string user;

  bool operator==(const Prompt&) const = default;
};

struct AiRequest {
  std::string_view system;
  std::string_view user;
  // Sent to the OpenAI-compatible providers only.
  std::string_view schema_name;
  const JsonValue& schema;
  std::uint32_t max_tokens = 0;
};

struct AiReply {
  // The model the provider names in its reply, else the configured one.
  std::string model;
  JsonValue value;
  // As the provider reports them; 0 when not reported.
  std::int64_t input_tokens = 0;
  std::int64_t output_tokens = 0;
};

}  // namespace marrowin
