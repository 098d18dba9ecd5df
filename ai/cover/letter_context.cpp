#include "ai/cover/letter_context.h"

#include "ai/prompts/job_and_profile_text.h"
#include "ai/prompts/tagged_data.h"
#include "core/base/join_texts.h"
#include "core/json/value.h"

namespace marrowin {

namespace {

// The member's string elements joined by "; ", or the empty text when the
// value is not an object or the member is not an array.
std::string evaluation_points(const JsonValue& evaluation, const char* member) {
  if (!evaluation.is_object())
    return {};
  const auto it = evaluation.find(member);
  if (it == evaluation.end() || !it->is_array())
    return {};
  return join_texts(json_strings(*it), "; ");
}

}  // namespace

std::vector<std::string_view> json_strings(const JsonValue& values) {
  std::vector<std::string_view> texts;
  if (!values.is_array())
    return texts;
  for (const JsonValue& value : values) {
    if (value.is_string())
      texts.emplace_back(value.get_ref<const std::string&>());
  }
  return texts;
}

std::string letter_context(const Profile& profile, const JobRecord& job,
                           const std::optional<JsonValue>& evaluation) {
  std::string text = data_block("candidate_profile", profile_json(profile));
  text.append("\n\n").append(data_block("job_posting", posting_text(job))).append("\n");
  if (!evaluation)
    return text;
  text.append("\nEarlier fit evaluation (for emphasis only, not a source of facts):\n");
  text.append("Strengths: ").append(evaluation_points(*evaluation, "strengths")).append("\n");
  text.append("Gaps: ").append(evaluation_points(*evaluation, "gaps")).append("\n");
  text.append("Keywords the posting screens for: ")
      .append(evaluation_points(*evaluation, "keywords"))
      .append("\n");
  return text;
}

std::string letter_text(const Draft& draft) {
  std::string text;
  text.append("Subject: ").append(draft.subject).append("\n\n");
  text.append(draft.salutation).append("\n\n");
  text.append(draft.opening).append("\n\n");
  for (const std::string& highlight : draft.highlights)
    text.append("- ").append(highlight).append("\n");
  for (const std::string& paragraph : draft.body)
    text.append("\n").append(paragraph).append("\n");
  text.append("\n").append(draft.closing);
  return text;
}

std::vector<std::string> finding_lines(const std::vector<Finding>& findings) {
  std::vector<std::string> lines;
  lines.reserve(findings.size());
  for (const Finding& finding : findings) {
    lines.push_back("- [" + finding.area + "] \"" + finding.quote + "\": " + finding.problem +
                    " Suggestion: " + finding.suggestion);
  }
  return lines;
}

}  // namespace marrowin
