// Resume versions and cover letters: the newest row per job, the base resume
// as the rows without a job, sorted stored text and damaged rows.
#include <gtest/gtest.h>

#include "core/db/documents.h"
#include "core/json/parse.h"
#include "core/tests/db_test_support.h"

namespace marrowin {
namespace {

using DocumentStore = testing::DbTest;

JsonValue json(std::string_view text) {
  return parse_json(text).release_value();
}

std::int64_t stored_job(const DbPool& pool) {
  testing::store(pool, {testing::posting("Engineer", "https://a.example/1")});
  return testing::query_int(pool, "SELECT MAX(id) FROM job");
}

TEST_F(DocumentStore, ResumeVersionsKeepJobAndBaseApart) {
  const std::int64_t job = stored_job(pool());
  EXPECT_FALSE(*latest_resume_version(pool(), job));
  EXPECT_FALSE(*latest_resume_version(pool(), std::nullopt));

  ASSERT_TRUE(insert_resume_version(pool(), std::nullopt, "clean", json(R"({"name":"Base"})"), {}));
  EXPECT_FALSE(*latest_resume_version(pool(), job)) << "the base is never a job's version";
  ASSERT_TRUE(
      insert_resume_version(pool(), job, "modern", json(R"({"name":"Job"})"), "/tmp/a.pdf"));

  auto base = latest_resume_version(pool(), std::nullopt);
  ASSERT_TRUE(base && *base);
  EXPECT_EQ((*base)->data, json(R"({"name":"Base"})"));
  EXPECT_FALSE((*base)->job_id);
  EXPECT_FALSE((*base)->file_path);

  auto tailored = latest_resume_version(pool(), job);
  ASSERT_TRUE(tailored && *tailored);
  EXPECT_EQ((*tailored)->job_id, job);
  EXPECT_EQ((*tailored)->template_name, "modern");
  EXPECT_EQ((*tailored)->file_path, "/tmp/a.pdf");
}

TEST_F(DocumentStore, EqualTimesGoToTheHigherIdAndTextIsSorted) {
  const std::int64_t job = stored_job(pool());
  JsonValue field_order = JsonValue::object();
  field_order["name"] = "N";
  field_order["contact"] = JsonValue::array({"c"});
  ASSERT_TRUE(insert_cover_letter(pool(), job, "clean", field_order, json(R"({"b":1,"a":2})"), {}));
  EXPECT_EQ(testing::query_text(pool(), "SELECT data FROM cover_letter"),
            R"({"contact":["c"],"name":"N"})");
  EXPECT_EQ(testing::query_text(pool(), "SELECT notes FROM cover_letter"), R"({"a":2,"b":1})");

  ASSERT_TRUE(insert_cover_letter(pool(), job, "modern", json(R"({"name":"second"})"), std::nullopt,
                                  "/x.pdf"));
  testing::exec(pool(), "UPDATE cover_letter SET created_at = '2024-01-01T00:00:00+00:00'");
  auto newest = latest_cover_letter(pool(), job);
  ASSERT_TRUE(newest && *newest);
  EXPECT_EQ((*newest)->data, json(R"({"name":"second"})"));
  EXPECT_FALSE((*newest)->notes);
  EXPECT_EQ((*newest)->file_path, "/x.pdf");
}

TEST_F(DocumentStore, DamagedRowsReadLenientlyAndUnknownJobsAreRefused) {
  const std::int64_t job = stored_job(pool());
  testing::exec(pool(),
                "INSERT INTO cover_letter (job_id, template, data, notes, created_at) VALUES (" +
                    std::to_string(job) + ", 'clean', '{broken', 'also broken', 'not a time')");
  testing::exec(pool(), "INSERT INTO resume_version (job_id, template, data, created_at) VALUES (" +
                            std::to_string(job) + ", 'clean', '[1,', '2024-01-01T00:00:00+00:00')");
  auto letter = latest_cover_letter(pool(), job);
  ASSERT_TRUE(letter && *letter);
  EXPECT_TRUE((*letter)->data.is_null());
  EXPECT_FALSE((*letter)->notes);
  auto resume = latest_resume_version(pool(), job);
  ASSERT_TRUE(resume && *resume);
  EXPECT_TRUE((*resume)->data.is_null());

  EXPECT_FALSE(insert_resume_version(pool(), job + 100, "clean", json("{}"), {}));
  EXPECT_FALSE(insert_cover_letter(pool(), job + 100, "clean", json("{}"), std::nullopt, {}));
  EXPECT_EQ(testing::query_int(pool(), "SELECT COUNT(*) FROM cover_letter"), 1);
}

TEST_F(DocumentStore, ADeletedJobsResumesBecomeBaseVersions) {
  const std::int64_t job = stored_job(pool());
  ASSERT_TRUE(insert_resume_version(pool(), job, "clean", json(R"({"name":"R"})"), {}));
  ASSERT_TRUE(insert_cover_letter(pool(), job, "clean", json("{}"), std::nullopt, {}));
  testing::exec(pool(), "DELETE FROM job");
  auto base = latest_resume_version(pool(), std::nullopt);
  ASSERT_TRUE(base && *base);
  EXPECT_EQ((*base)->data, json(R"({"name":"R"})"));
  EXPECT_FALSE(*latest_cover_letter(pool(), job));
}

}  // namespace
}  // namespace marrowin
