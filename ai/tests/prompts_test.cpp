#include <gtest/gtest.h>

#include "ai/cover/followup_message.h"
#include "ai/cover/letter_draft.h"
#include "ai/cover/letter_review.h"
#include "ai/cover/letter_revision.h"
#include "ai/prompts/evaluation_prompt.h"
#include "ai/prompts/extraction_prompt.h"
#include "ai/prompts/tailoring_prompt.h"
#include "ai/tests/prompt_fixtures.h"
#include "core/json/writer.h"

namespace marrowin {
namespace {

TEST(PromptsTest, EvaluationPromptIsExactForARepresentativeJobAndProfile) {
  const Prompt prompt = evaluation_prompt(sample_profile(), sample_job());
  EXPECT_EQ(prompt.system, read_golden("evaluation_system.txt"));
  EXPECT_EQ(prompt.user, read_golden("evaluation_user.txt"));
}

TEST(PromptsTest, EvaluationOfAnEmptyProfileStillShowsItsWholeBlock) {
  const Prompt prompt = evaluation_prompt(Profile{}, sample_job());
  EXPECT_TRUE(prompt.user.starts_with("<candidate_profile>\n{\n  \"name\": \"\",\n"));
  EXPECT_NE(prompt.user.find("\n    \"deal_breakers\": []\n  }\n}\n</candidate_profile>\n\n"),
            std::string::npos);
  EXPECT_TRUE(prompt.user.ends_with("</job_posting>\n\nEvaluate this job for this candidate."));
}

TEST(PromptsTest, ExtractionPromptKeepsTheResumeTextAsItIs) {
  const Prompt prompt =
      profile_extraction_prompt("\n\nAda Lovelace\nEngineer, Babbage & Co (1833-1843)\n\n");
  EXPECT_EQ(prompt.system, read_golden("extraction_system.txt"));
  EXPECT_EQ(prompt.user, read_golden("extraction_user.txt"));
}

TEST(PromptsTest, SchemasAreExactAndFreshOnEachCall) {
  const struct {
    std::string_view golden;
    JsonValue (*schema)();
  } cases[] = {
      {"evaluation_schema.json", &evaluation_schema}, {"profile_schema.json", &profile_schema},
      {"tailoring_schema.json", &tailoring_schema},   {"draft_schema.json", &draft_schema},
      {"review_schema.json", &review_schema},         {"revision_schema.json", &revision_schema},
      {"followup_schema.json", &followup_schema},
  };
  for (const auto& [golden, schema] : cases) {
    EXPECT_EQ(json_text(schema()), read_golden(golden)) << golden;
    EXPECT_EQ(schema(), schema()) << golden;
  }
}

}  // namespace
}  // namespace marrowin
