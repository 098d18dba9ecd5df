// What an export must pass before anything is rendered or written: no
// finding that blocks it, and a path the program may write to.
//
// The path must be absolute, end in ".pdf" and lie outside the program's data
// directory, so that a path from the page can never replace the database or
// the log; a refusal reads "Couldn't write {path}: {reason}". A path holding
// a NUL byte is refused first, with the sentence of path_text.h.
//
//   TRY(check_export_path(req.path, ctx.state.data_dir));
//   TRY(refuse_blocking_findings(fact_gate(req.doc, profile)));
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "apps/desktop/src/command_types/command.h"
#include "core/records/document_results.h"

namespace marrowin {

// The messages of the block findings, in order; warn findings are dropped.
std::vector<std::string> blocking_messages(std::vector<GateFinding> findings);

// "Fix these before exporting: " and the block messages joined by a space.
CommandResult<Done> refuse_blocking_findings(std::vector<GateFinding> findings);

CommandResult<Done> check_export_path(std::string_view path, const std::filesystem::path& data_dir);

}  // namespace marrowin
