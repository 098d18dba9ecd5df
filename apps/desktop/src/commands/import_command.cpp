#include "apps/desktop/src/commands/import_command.h"

#include <filesystem>

#include "ai/prompts/extraction_prompt.h"
#include "apps/desktop/src/command_types/command_adapter.h"
#include "apps/desktop/src/command_types/command_errors.h"
#include "apps/desktop/src/commands/ai_step.h"
#include "apps/desktop/src/lib/app_state.h"
#include "core/base/ascii.h"
#include "core/base/path_text.h"
#include "core/base/regular_file.h"
#include "core/base/utf8.h"
#include "core/db/profiles.h"
#include "docs/ats.h"

namespace marrowin {
namespace {

// Less text than this cannot describe a career.
constexpr std::size_t kMinResumeBytes = 200;
// Far above any real resume, even a PDF full of pictures.
constexpr std::size_t kMaxResumeFileBytes = std::size_t{32} << 20;

const std::string kWrongKind = "Use a PDF, .txt or .md resume.";

Result<std::string, std::string> read_whole_file(const std::string& path) {
  auto bytes = read_regular_file(path, kMaxResumeFileBytes);
  if (bytes)
    return std::move(*bytes);
  switch (bytes.error().kind) {
    case FileReadError::Kind::NotARegularFile:
      return Err{"That is not an ordinary file. " + kWrongKind};
    case FileReadError::Kind::TooLarge:
      return Err{std::string("That file is too large for a resume (more than 32 MiB).")};
    case FileReadError::Kind::System:
      break;
  }
  // The system's own words alone: the user just chose the file, and the
  // sentence reads the same wherever it lives.
  return Err{bytes.error().system.message()};
}

// "pdf", "txt", ... in ASCII lower case; none for a name without one (a
// leading dot alone, as in ".txt", is no extension).
std::optional<std::string> extension_of(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  const auto dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0)
    return std::nullopt;
  return ascii_lowercase(name.substr(dot + 1));
}

Result<std::string, std::string> resume_file_text(const std::string& path) {
  const auto extension = extension_of(path);
  if (extension == "pdf") {
    const auto bytes = TRY(read_whole_file(path));
    auto text = read_pdf_text(bytes);
    if (!text)
      return Err{"Couldn't read that PDF: " + text.error()};
    return std::move(*text);
  }
  if (extension == "txt" || extension == "md" || extension == "markdown") {
    auto text = TRY(read_whole_file(path));
    if (!is_well_formed_utf8(text))
      return Err{"stream did not contain valid UTF-8"};
    return text;
  }
  return Err{kWrongKind};
}

}  // namespace

Result<std::string, std::string> read_resume_file(const std::string& path) {
  TRY(check_path_text(path));
  const std::string text = TRY(resume_file_text(path));
  const auto trimmed = trim_white_space(text);
  if (trimmed.size() < kMinResumeBytes) {
    return Err{std::string(
        "That file has almost no extractable text. If it's a scanned PDF, export a text PDF or "
        "paste your resume instead.")};
  }
  return std::string(trimmed);
}

CommandResult<Profile> import_resume(CommandContext& ctx, std::optional<std::string> path,
                                     std::optional<std::string> text) {
  const AppState& state = ctx.state;
  std::string resume;
  if (path) {
    resume = TRY(read_resume_file(*path));
  } else if (text && trim_white_space(*text).size() >= kMinResumeBytes) {
    resume = std::move(*text);
  } else {
    return Err{std::string("Paste at least a few paragraphs of your resume.")};
  }
  const Prompt prompt = profile_extraction_prompt(resume);
  const JsonValue schema = profile_schema();
  const AiReply reply = TRY(run_ai_step(state,
                                        {.kind = "profile_import",
                                         .prompt = prompt,
                                         .schema_name = "candidate_profile",
                                         .schema = schema,
                                         .max_tokens = 16000},
                                        std::nullopt));
  auto profile = TRY(read_reply<Profile>(reply, "Unexpected profile shape: "));
  // What the candidate is looking for is theirs, never the model's guess.
  profile.preferences = TRY(answer_db(latest_profile(state.db))).profile.preferences;
  return profile;
}

namespace {

const Command kRows[] = {
    {"import_resume", RunsOn::AiPool, &run_command<import_resume>, {"path", "text"}},
};

}  // namespace

std::span<const Command> import_command_rows() {
  return kRows;
}

}  // namespace marrowin
