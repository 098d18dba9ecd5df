// The letter editor's commands for one job's cover letter: the letter to
// show (the newest saved one, else a fresh one built around the job's
// resume), saving a version, the preview with the letter review's findings,
// and the export to PDF. Writing the letter with the AI is a command of its
// own (letter_write.h).
//
// Every save and export carries the notes of the job's newest letter over;
// only the AI pipeline writes new notes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "apps/desktop/src/command_types/command.h"
#include "core/db/pool.h"
#include "core/records/document_results.h"
#include "core/records/export_request.h"
#include "core/records/job.h"

namespace marrowin {

CommandResult<SavedLetter> letter_load(CommandContext& ctx, std::int64_t job_id);
CommandResult<std::int64_t> letter_save(CommandContext& ctx, std::int64_t job_id, LetterDoc doc,
                                        Template design);
CommandResult<LetterPreview> letter_render(CommandContext& ctx, std::int64_t job_id, LetterDoc doc,
                                           Template design);
// Answers the path written.
CommandResult<std::string> letter_export(CommandContext& ctx, LetterExportRequest req);

// How a letter closes when nothing else was written.
inline constexpr std::string_view kDefaultClosing = "Kind regards,";

// A fresh English letter from the resume, addressed to the job's hiring team.
LetterDoc letter_for_job(const ResumeDoc& resume, const JobRecord& job);

// The notes of the job's newest letter as stored, or none; never fails.
std::optional<JsonValue> latest_letter_notes(const DbPool& pool, std::int64_t job_id);

// The letter editor commands' rows of the command table.
std::span<const Command> letter_command_rows();

}  // namespace marrowin
