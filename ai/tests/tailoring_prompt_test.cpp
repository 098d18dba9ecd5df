#include "ai/prompts/tailoring_prompt.h"

#include <gtest/gtest.h>

#include "ai/tests/prompt_fixtures.h"

namespace marrowin {
namespace {

TEST(TailoringPromptTest, PromptIsExactForARepresentativeJobAndProfile) {
  const Prompt prompt = tailoring_prompt(sample_profile(), sample_job(), {"Python", "SQL"});
  EXPECT_EQ(prompt.system, read_golden("tailoring_system.txt"));
  EXPECT_EQ(prompt.user, read_golden("tailoring_user.txt"));
}

TEST(TailoringPromptTest, ProfileBlockNumbersRolesAndBullets) {
  Profile profile;
  profile.experience = {
      {.company = "A",
       .title = "Lead",
       .start = "2021",
       .end = "now",
       .highlights = {"a0", "a1", "a2"}},
      {.company = "B", .title = "Dev", .highlights = {"b0", "b1"}},
      {.company = "C", .title = "Intern", .start = "2015", .end = "2016"},
  };
  EXPECT_EQ(indexed_profile_block(profile),
            "Name: \nHeadline: \nSummary: \nSkills: \n\nRoles:\n"
            "role_index 0: Lead at A (2021 \u2013 now)\n"
            "  source_index 0: a0\n  source_index 1: a1\n  source_index 2: a2\n"
            "role_index 1: Dev at B ( \u2013 )\n"
            "  source_index 0: b0\n  source_index 1: b1\n"
            "role_index 2: Intern at C (2015 \u2013 2016)\n");
  EXPECT_EQ(indexed_profile_block(Profile{}),
            "Name: \nHeadline: \nSummary: \nSkills: \n\nRoles:\n");
}

TEST(TailoringPromptTest, WithoutKeywordsThePostingBlockLeadsToTheTask) {
  const Prompt prompt = tailoring_prompt(Profile{}, sample_job(), {});
  EXPECT_TRUE(prompt.user.starts_with("<candidate_profile>\nName: \n"));
  EXPECT_NE(prompt.user.find("\nRoles:\n</candidate_profile>\n\n<job_posting>\n"),
            std::string::npos);
  EXPECT_TRUE(prompt.user.ends_with("- SQL\n</job_posting>\n\nTailor the resume for this job."));
}

}  // namespace
}  // namespace marrowin
