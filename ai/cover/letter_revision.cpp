#include "ai/cover/letter_revision.h"

#include <string>

#include "ai/cover/letter_context.h"
#include "ai/cover/letter_draft.h"
#include "ai/cover/letter_writer_texts.h"
#include "ai/prompts/schema_builders.h"
#include "ai/prompts/tagged_data.h"
#include "core/base/join_texts.h"

namespace marrowin {

namespace {

constexpr std::string_view kLetterRevisionNote =
    "You are now revising your draft after an independent review. Fix every grounding finding. "
    "Apply the other findings where they make the letter more specific and credible. Decline any "
    "that would need a fact the profile doesn't contain, and say so.";

constexpr std::string_view kRevisionTask = "Write the revised letter in full.";

}  // namespace

Prompt revise_prompt(const Profile& profile, const JobRecord& job,
                     const std::optional<JsonValue>& evaluation, const Draft& draft,
                     const Review& review) {
  Prompt prompt;
  prompt.system.append(kLetterWriterIntro)
      .append("\n\n")
      .append(kLetterWritingRules)
      .append("\n\n")
      .append(kLetterRevisionNote)
      .append("\n\n")
      .append(kLetterDataGuard);
  std::string review_text = "Verdict: " + review.verdict + "\n" + review.overall + "\n" +
                            join_texts(finding_lines(review.findings), "\n");
  prompt.user.append(letter_context(profile, job, evaluation))
      .append("\n")
      .append(data_block("draft", letter_text(draft)))
      .append("\n\n")
      .append(data_block("review", review_text))
      .append("\n\n")
      .append(kRevisionTask);
  return prompt;
}

JsonValue revision_schema() {
  JsonValue properties = letter_properties();
  properties["changes"] = described(text_list_schema(), "What you changed, one short line each.");
  properties["declined"] =
      described(text_list_schema(),
                "Review points you didn't apply and why, e.g. it would need a fact the profile "
                "lacks.");
  return object_schema(std::move(properties));
}

}  // namespace marrowin
