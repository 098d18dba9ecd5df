// What every AI command needs: the user's AI settings with the provider's
// key, and the stored job it works on with its description filled in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "apps/desktop/src/bridge/command.h"
#include "core/records/ai_settings.h"
#include "core/records/job.h"

namespace marrowin {

struct AiConfig {
  LlmConfig config;
  std::optional<std::string> key;  // none for a local server, or when none is stored
};

// Fails with "Choose an AI provider in Settings first." when no settings are
// stored or they no longer read.
CommandResult<AiConfig> load_ai_config(const AppState& state);

// The stored job; a SmartRecruiters or Workday job stored without its
// description gets it fetched from its board and stored first. A failed
// fetch is logged and the job comes back as stored.
CommandResult<JobRecord> load_job_for_ai(const AppState& state, std::int64_t job_id);

}  // namespace marrowin
