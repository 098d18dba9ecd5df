// What every AI-writing command gathers before and around its call: the
// provider settings with the key, the job with its description fetched when
// the board listed it without one, and one structured call with its usage
// row.
//
//   JobRecord job = TRY(load_job_for_ai(ctx.state, job_id));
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
#include "apps/desktop/src/command.h"
#include "core/records/ai_settings.h"
#include "core/records/job.h"
#include "core/records/json_io.h"

namespace marrowin {

struct AppState;

struct AiConfig {
  LlmConfig config;
  // None for a local server, and when the credential store holds no entry.
  std::optional<std::string> key;
};

inline constexpr std::string_view kNoAiProviderMessage = "Choose an AI provider in Settings first.";

CommandResult<AiConfig> load_ai_config(AppState& state);

// The stored job with its latest evaluation's score and band. An empty
// description is fetched from the job's board and kept; a failed fetch is
// only logged, and the job comes back as it was.
CommandResult<JobRecord> load_job_for_ai(AppState& state, std::int64_t job_id);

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
CommandResult<AiReply> run_ai_step(AppState& state, const AiStep& step,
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
