#include "apps/desktop/src/resume_cmds/export_checks.h"

#include <algorithm>

#include "apps/desktop/src/resume_cmds/pdf_file.h"
#include "core/base/ascii.h"
#include "core/base/path_text.h"

namespace marrowin {
namespace {

namespace fs = std::filesystem;

// A file name with something before ".pdf", in any letter case.
bool names_a_pdf(const fs::path& path) {
  constexpr std::string_view kSuffix = ".pdf";
  const std::string name = path.filename().string();
  return name.size() > kSuffix.size() && ends_with_ignoring_ascii_case(name, kSuffix);
}

// Symbolic links are resolved as far as the path exists, so that a link
// into the data directory counts as inside it.
fs::path resolved(const fs::path& path) {
  std::error_code ec;
  fs::path real = fs::weakly_canonical(path, ec);
  return ec ? path.lexically_normal() : real;
}

bool is_inside(const fs::path& path, const fs::path& folder) {
  const fs::path relative = resolved(path).lexically_relative(resolved(folder));
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

std::vector<std::string> blocking_messages(std::vector<GateFinding> findings) {
  std::vector<std::string> messages;
  for (GateFinding& finding : findings) {
    if (finding.severity == Severity::Block)
      messages.push_back(std::move(finding.message));
  }
  return messages;
}

CommandResult<Done> refuse_blocking_findings(std::vector<GateFinding> findings) {
  const auto messages = blocking_messages(std::move(findings));
  if (messages.empty())
    return Done{};
  std::string text = "Fix these before exporting:";
  for (const std::string& message : messages)
    text += " " + message;
  return Err{std::move(text)};
}

CommandResult<Done> check_export_path(std::string_view path, const fs::path& data_dir) {
  TRY(check_path_text(path));
  const fs::path target(path);
  if (!target.is_absolute()) {
    return Err{write_failure_message(path, "choose a full path, starting at /")};
  }
  if (!names_a_pdf(target)) {
    return Err{write_failure_message(path, "the file name must end in .pdf")};
  }
  if (!data_dir.empty() && is_inside(target, data_dir)) {
    return Err{write_failure_message(path, "that folder holds Marrowin's own data")};
  }
  return Done{};
}

}  // namespace marrowin
