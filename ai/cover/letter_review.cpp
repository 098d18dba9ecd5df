#include "ai/cover/letter_review.h"

#include <string>

#include "ai/cover/letter_context.h"
#include "ai/cover/letter_writer_texts.h"
#include "ai/prompts/schema_builders.h"
#include "ai/prompts/tagged_data.h"

namespace marrowin {

namespace {

constexpr std::string_view kLetterReviewerBrief =
    "You are a hiring manager proxy reviewing a cover letter before it is sent. You did not write "
    "it. Your job is to make it as targeted and credible as possible, and to catch anything an "
    "interviewer would catch.\n"
    "\n"
    "Review for:\n"
    "- grounding: every claim about the candidate traceable to the profile. Quote any number, "
    "skill, scope or outcome that isn't there, and any posting term used as if it were the "
    "candidate's experience when the profile doesn't support it. This matters most.\n"
    "- requirements: posting requirements the letter ignores, and gaps it hides instead of "
    "bridging honestly.\n"
    "- company: generic lines that could be sent to any employer; places where what the posting "
    "says about the team or product would make it specific. Flag company claims the posting "
    "doesn't support.\n"
    "- tone: stock phrases, dashes, hedging, passive voice, arrogance, a voice that doesn't sound "
    "like a person.\n"
    "- structure: weak or generic subject and opening, highlights that aren't the strongest "
    "evidence for this role, a close that begs.\n"
    "- length: outside 250 to 350 words.\n"
    "\n"
    "Quote the exact text you're criticising. Each suggestion must be something the drafter can do "
    "using only facts in the profile; if a requirement is a genuine gap, say so and suggest how to "
    "bridge it, never how to fake it. Be specific and brief. Don't praise.";

constexpr std::string_view kReviewTask = "Review this cover letter.";

}  // namespace

Prompt review_prompt(const Profile& profile, const JobRecord& job, const Draft& draft) {
  Prompt prompt;
  prompt.system.append(kLetterReviewerBrief).append("\n\n").append(kLetterDataGuard);
  prompt.user.append(letter_context(profile, job, std::nullopt))
      .append("\n")
      .append(data_block("draft", letter_text(draft)))
      .append("\n\n")
      .append(kReviewTask);
  return prompt;
}

JsonValue review_schema() {
  const JsonValue finding = closed_object_schema({
      {"area",
       enum_text_schema({"grounding", "requirements", "company", "tone", "structure", "length"})},
      {"quote", described(text_schema(),
                          "Exact text from the draft, or empty if it's about something missing.")},
      {"problem", text_schema()},
      {"suggestion", text_schema()},
  });
  return closed_object_schema({
      {"verdict", enum_text_schema({"ready", "minor_fixes", "needs_work"})},
      {"overall",
       described(text_schema(),
                 "Two sentences: the letter's biggest strength and its biggest problem.")},
      {"findings", list_schema(finding)},
  });
}

}  // namespace marrowin
