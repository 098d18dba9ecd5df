#include "ai/prompts/tailoring_prompt.h"

#include "ai/prompts/job_and_profile_text.h"
#include "ai/prompts/schema_builders.h"
#include "ai/prompts/tagged_data.h"
#include "core/base/join_texts.h"

namespace marrowin {

namespace {

constexpr std::string_view kTailoringBrief =
    "You tailor a candidate's resume to one job posting. You may only select, reorder and reword "
    "what the candidate's profile already says. You never add facts.\n"
    "\n"
    "Rules:\n"
    "- Refer to roles by role_index and to bullets by source_index, both zero-based positions in "
    "the profile.\n"
    "- For each role, list the bullets to show, most relevant to this posting first. Drop a bullet "
    "only when it has nothing to do with this job; keep at least two bullets for each of the two "
    "most recent roles when they exist.\n"
    "- Reword a bullet only to make its relevance clearer or to use the posting's vocabulary for "
    "something the bullet already says. Keep every number, metric, name and technology exactly as "
    "written. Never add a tool, number, scope, title or outcome that isn't in the source bullet.\n"
    "- If a bullet is already good, return its text unchanged.\n"
    "- Summary: two or three sentences built only from facts in the profile, aimed at this role. "
    "If the profile has no summary and too few facts, return an empty string.\n"
    "- Skills: the candidate's own skills only, ordered by relevance to the posting. Omit ones "
    "that don't matter here. Never add skills.\n"
    "- Rationale: one or two sentences on what you emphasized and why.\n"
    "\"Keywords get reformulated, never fabricated.\"";

constexpr std::string_view kTailoringTask = "Tailor the resume for this job.";

}  // namespace

std::string indexed_profile_block(const Profile& profile) {
  std::string block;
  block.append("Name: ").append(profile.name).append("\n");
  block.append("Headline: ").append(profile.headline).append("\n");
  block.append("Summary: ").append(profile.summary).append("\n");
  block.append("Skills: ").append(join_texts(profile.skills, ", ")).append("\n");
  block.append("\nRoles:\n");
  for (std::size_t role = 0; role < profile.experience.size(); ++role) {
    const Experience& entry = profile.experience[role];
    block.append("role_index ").append(std::to_string(role)).append(": ");
    block.append(entry.title).append(" at ").append(entry.company);
    block.append(" (").append(entry.start).append(" \u2013 ").append(entry.end).append(")\n");
    for (std::size_t bullet = 0; bullet < entry.highlights.size(); ++bullet) {
      block.append("  source_index ").append(std::to_string(bullet)).append(": ");
      block.append(entry.highlights[bullet]).append("\n");
    }
  }
  return block;
}

Prompt tailoring_prompt(const Profile& profile, const JobRecord& job,
                        const std::vector<std::string>& keywords) {
  Prompt prompt;
  prompt.system.append(kTailoringBrief).append("\n\n").append(kTaggedDataGuard);
  std::string block = indexed_profile_block(profile);
  block.pop_back();  // the block's last line feed is the one before the closing tag
  prompt.user.append(data_block("candidate_profile", block))
      .append("\n\n")
      .append(data_block("job_posting", posting_text(job)))
      .append("\n");
  if (!keywords.empty()) {
    prompt.user.append("\nKeywords the posting screens for: ")
        .append(join_texts(keywords, ", "))
        .append("\n");
  }
  prompt.user.append("\n").append(kTailoringTask);
  return prompt;
}

JsonValue tailoring_schema() {
  const JsonValue integer{{"type", "integer"}};
  const JsonValue bullet =
      closed_object_schema({{"source_index", integer}, {"text", text_schema()}});
  const JsonValue role =
      closed_object_schema({{"role_index", integer}, {"bullets", list_schema(bullet)}});
  return closed_object_schema({{"summary", text_schema()},
                               {"roles", list_schema(role)},
                               {"skills", text_list_schema()},
                               {"rationale", text_schema()}});
}

}  // namespace marrowin
