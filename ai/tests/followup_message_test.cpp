/*
 * Checks the prompt that followup_message_request builds from a profile, a job and the follow-up
 * history. One test compares both halves with golden texts; another searches the user half for the
 * parts that change when the input is nearly empty. Status labels are checked apart, straight
 * through status_label.
 */
#include "ai/cover/followup_message.h"

#include <gtest/gtest.h>

#include "ai/tests/prompt_fixtures.h"

namespace marrowin {
namespace {

// The roles differ in shape: five highlights, one or none, and one start date padded with spaces.
// The golden user text thereby fixes how each of these is printed.
Profile followup_profile() {
  Profile profile = sample_profile();
  profile.experience = {
      {.company = "Analytical Society",
       .title = "Lead",
       .start = "1843",
       .end = "1852",
       .highlights = {"Led a team", "Wrote notes", "Gave talks", "Fourth", "Fifth"}},
      {.company = "Babbage & Co", .title = "Engineer", .start = "1833", .end = "1843"},
      {.company = "Home",
       .title = "Tutor",
       .start = " 1830 ",
       .end = "1833",
       .highlights = {"Taught maths"}},
      {.company = "School", .title = "Student", .start = "1825", .end = "1830"},
  };
  return profile;
}

TEST(FollowUpMessageTest, PromptIsExactForARepresentativeApplication) {
  const Profile profile = followup_profile();
  JobRecord job = sample_job();
  job.status = Status::Interview;
  const FollowUpMessageInput input{
      .profile = profile,
      .job = job,
      .action = Action::ThankYou,
      .touches = {"2024-03-05 email: sent thanks", "2024-03-01 linkedin: asked about timeline"},
      .notes = "  Met Grace; she liked the pipeline story.\n\n",
      .days_in_status = 1};
  const Prompt prompt = followup_message_request(input);
  EXPECT_EQ(prompt.system, read_golden("followup_system.txt"));
  EXPECT_EQ(prompt.user, read_golden("followup_user.txt"));
}

TEST(FollowUpMessageTest, EmptyPartsSayNoneAndTheDescriptionIsCutByCharacters) {
  const Profile profile;
  JobRecord job = sample_job();
  // 3999 ASCII letters, then "é" as the 4000th character and one more after it.
  job.description = std::string(3999, 'x') + "\xC3\xA9" + "y";
  // The action, touches and days are left at their defaults, which the expected tail shows as
  // follow_up, "- none" and 0 days. Notes of whitespace alone also count as none.
  const FollowUpMessageInput input{.profile = profile, .job = job, .notes = " \n\t "};
  const std::string user = followup_message_request(input).user;
  EXPECT_NE(user.find("Recent roles:\n\n</candidate>"), std::string::npos);
  // The kept text is 4000 characters but 4001 bytes, since "é" takes two. A cut at 4000 bytes
  // would split it, and the "y" after it must be gone.
  EXPECT_NE(user.find("x\xC3\xA9\n</job_posting>"), std::string::npos);
  EXPECT_NE(user.find("Application status: New, for 0 days.\nEarlier follow-ups:\n- none\n\n"
                      "The candidate's notes: none\n\nWrite a follow_up message."),
            std::string::npos);
}

TEST(FollowUpMessageTest, StatusLabelsAreCapitalisedNames) {
  const std::pair<Status, std::string_view> cases[] = {
      {Status::New, "New"},     {Status::Assessment, "Assessment"},
      {Status::Offer, "Offer"}, {Status::Discarded, "Discarded"},
      {Status::Skip, "Skip"},
  };
  for (const auto& [status, label] : cases)
    EXPECT_EQ(status_label(status), label);
}

}  // namespace
}  // namespace marrowin
