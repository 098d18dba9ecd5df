// Turning an existing resume (a PDF, .txt or .md file, or pasted text) into
// a profile with one AI call. Nothing is saved: the page shows the profile
// for review and the user saves it.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "apps/desktop/src/command_types/command.h"
#include "core/records/profile.h"

namespace marrowin {

// The text of a resume file, trimmed; at least 200 bytes of it.
Result<std::string, std::string> read_resume_file(const std::string& path);

CommandResult<Profile> import_resume(CommandContext& ctx, std::optional<std::string> path,
                                     std::optional<std::string> text);

// The row of the resume import in the command table.
std::span<const Command> import_command_rows();

}  // namespace marrowin
