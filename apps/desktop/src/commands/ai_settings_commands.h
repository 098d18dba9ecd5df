// The AI settings (provider, model and key), the token usage per model, and
// the latest stored evaluation of a job.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "apps/desktop/src/command_types/command.h"
#include "core/records/ai_settings.h"
#include "core/records/evaluation.h"

namespace marrowin {

inline constexpr std::string_view kAiConfigSetting = "ai_config";

CommandResult<AiSettings> get_ai_settings(CommandContext& ctx);
CommandResult<Done> save_ai_settings(CommandContext& ctx, LlmConfig config,
                                     std::optional<std::string> api_key);
CommandResult<std::vector<TokenUsage>> token_usage(CommandContext& ctx);
CommandResult<std::optional<StoredEvaluation>> latest_evaluation(CommandContext& ctx,
                                                                 std::int64_t job_id);

// The AI settings commands' rows of the command table.
std::span<const Command> ai_settings_command_rows();

}  // namespace marrowin
