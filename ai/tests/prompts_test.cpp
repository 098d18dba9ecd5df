#include <gtest/gtest.h>

#include "ai/prompts/evaluation_prompt.h"
#include "ai/prompts/extraction_prompt.h"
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
  EXPECT_EQ(json_text(evaluation_schema()), read_golden("evaluation_schema.json"));
  EXPECT_EQ(json_text(profile_schema()), read_golden("profile_schema.json"));
  EXPECT_EQ(evaluation_schema(), evaluation_schema());
  EXPECT_EQ(profile_schema(), profile_schema());
}

}  // namespace
}  // namespace marrowin
