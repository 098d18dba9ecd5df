// Profile versions and stored evaluations.
#include <gtest/gtest.h>

#include "core/db/evaluations.h"
#include "core/db/profiles.h"
#include "core/json/writer.h"
#include "core/tests/db_test_support.h"

namespace marrowin {
namespace {

using ProfileStore = testing::DbTest;
using EvaluationStore = testing::DbTest;

TEST_F(ProfileStore, LatestIsTheHighestVersionAndUnreadableRowsReadEmpty) {
  // An empty table is not an error: it answers version 0 with an empty profile.
  auto none = latest_profile(pool());
  ASSERT_TRUE(none);
  EXPECT_EQ(none->version, 0);
  EXPECT_EQ(none->profile, Profile{});

  Profile seven;
  seven.name = "Ada";
  seven.skills = {"C++", "SQL"};
  ASSERT_TRUE(insert_profile(pool(), 7, seven));
  // Version 3 is saved after version 7, so a lookup by order of insertion would return this empty
  // profile instead of Ada's.
  ASSERT_TRUE(insert_profile(pool(), 3, Profile{}));
  auto latest = latest_profile(pool());
  ASSERT_TRUE(latest);
  EXPECT_EQ(latest->version, 7);
  EXPECT_EQ(latest->profile, seven);

  // Text that is not JSON, a number in place of a list, and a null field. Each row takes the
  // highest version plus one, 8 to 10 in turn, so the damaged row is the latest when it is read.
  // The result keeps that row's version and does not fall back to the readable version 7.
  for (const char* data : {"not json", R"({"skills":3})", R"({"email":null})"}) {
    testing::exec(pool(), std::string("INSERT INTO profile (version, data, created_at) VALUES "
                                      "((SELECT MAX(version) + 1 FROM profile), '") +
                              data + "', '2024-01-01T00:00:00+00:00')");
    auto damaged = latest_profile(pool());
    ASSERT_TRUE(damaged);
    EXPECT_EQ(damaged->profile, Profile{}) << data;
    EXPECT_GT(damaged->version, 7) << data;
  }
  // Two saves that pick the same version: the second fails on the key.
  EXPECT_FALSE(insert_profile(pool(), 7, seven));
}

// Name and education are filled and the summary holds only blanks, yet the profile counts as
// empty. Each later step clears the field tried before it, so a single field decides every answer.
TEST(ProfileEmptiness, OnlyExperienceSkillsAndSummaryCount) {
  Profile profile;
  profile.name = "Ada";
  profile.education = {Education{"ETH", "MSc", "", ""}};
  profile.summary = "   \n";
  EXPECT_TRUE(profile_is_empty(profile));
  profile.skills = {"Rust"};
  EXPECT_FALSE(profile_is_empty(profile));
  profile.skills.clear();
  profile.summary = "Engineer";
  EXPECT_FALSE(profile_is_empty(profile));
  profile.summary.clear();
  // A default-made entry is enough: the presence of an experience entry counts, not what it
  // contains.
  profile.experience.emplace_back();
  EXPECT_FALSE(profile_is_empty(profile));
}

TEST_F(EvaluationStore, NewestByTimeThenIdPayloadParsedOrNull) {
  ASSERT_TRUE(upsert_job(pool(), {testing::posting("Engineer", "https://acme.example/1")}));
  // The result has two layers: the outer one says whether the query worked, the inner one whether
  // the job has an evaluation. A job without one is a success holding nothing.
  auto none = latest_evaluation_row(pool(), 1);
  ASSERT_TRUE(none);
  EXPECT_FALSE(*none);

  auto id = insert_evaluation(pool(), {.job_id = 1,
                                       .profile_version = 2,
                                       .score = std::nullopt,
                                       .band = "Ineligible",
                                       .payload = R"({"b":1,"a":2})",
                                       .model = "m",
                                       .input_tokens = 10,
                                       .output_tokens = 5});
  ASSERT_TRUE(id) << id.error().message;
  auto stored = latest_evaluation_row(pool(), 1);
  ASSERT_TRUE(stored && *stored);
  EXPECT_EQ((*stored)->id, *id);
  EXPECT_FALSE((*stored)->score);
  // The keys went in as b, a and come out as a, b, so this compares the parsed value written out
  // again and not the stored text.
  EXPECT_EQ(json_text((*stored)->payload), R"({"a":2,"b":1})");
  // The missing score must be stored as SQL NULL, which query_text shows as the word "NULL", and
  // not as a zero.
  EXPECT_EQ(testing::query_text(pool(), "SELECT score FROM evaluation"), "NULL");

  // Same created_at text: the larger id wins; a payload that is not JSON is null.
  testing::exec(pool(), "UPDATE evaluation SET created_at = '2030-01-01T00:00:00+00:00'");
  testing::exec(pool(),
                "INSERT INTO evaluation (id, job_id, profile_version, score, band, payload, model, "
                "input_tokens, output_tokens, created_at) VALUES (99, 1, 2, 50.5, 'Weak Fit', "
                "'{broken', 'm', 1, 1, '2030-01-01T00:00:00+00:00')");
  auto newest = latest_evaluation_row(pool(), 1);
  ASSERT_TRUE(newest && *newest);
  // The broken payload costs only itself: the id and the score of 50.5 from the same row still
  // come through.
  EXPECT_EQ((*newest)->id, 99);
  EXPECT_EQ((*newest)->score, 50.5);
  EXPECT_TRUE((*newest)->payload.is_null());
}

}  // namespace
}  // namespace marrowin
