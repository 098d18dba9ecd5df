// What every AI command needs: the user's AI settings with the provider's
// key, and one structured AI call with its usage row, the answer read as the
// record the command expects.
//
//   AiReply reply = TRY(run_ai_step(ctx.state, {.kind = "tailor", .prompt = prompt,
//                                               .schema_name = kTailoringSchemaName,
//                                               .schema = schema, .max_tokens = 16000}, job_id));
//   TailorPlan plan = TRY(read_reply<TailorPlan>(reply, "Unexpected tailoring shape: "));
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ai/lib/ai_call.h"
#include "apps/desktop/src/command_types/command.h"
#include "core/records/ai_settings.h"
#include "core/records/json_io.h"

namespace marrowin {

struct AiConfig {
  LlmConfig config;
  std::optional<std::string> key;  // none for a local server, or when none is stored
};

// Fails with "Choose an AI provider in Settings first." when no settings are
// stored or they no longer read.
CommandResult<AiConfig> load_ai_config(const AppState& state);

struct AiStep {
  std::string_view kind;  // the `ai_call` row's kind, such as "cover_draft"
  const Prompt& prompt;
  std::string_view schema_name;
  const JsonValue& schema;
  std::uint32_t max_tokens = 0;
};

// Loads the settings afresh, sends the request and records its usage before
// anyone reads the answer, so an answer of the wrong shape still leaves its
// row. A failure to record is dropped.
CommandResult<AiReply> run_ai_step(const AppState& state, const AiStep& step,
                                   std::optional<std::int64_t> job_id);

// The answer read as T, or `prefix` followed by the reader's description.
template <class T>
CommandResult<T> read_reply(const AiReply& reply, std::string_view prefix) {
  auto value = read_value<T>(reply.value);
  if (!value)
    return Err{std::string(prefix) + value.error().message};
  return std::move(value).release_value();
}

}  // namespace marrowin
