#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/ai_usage.h"
#include "core/tests/db_test_support.h"

namespace marrowin {
namespace {

using testing::DbTest;
using testing::exec;
using testing::query_text;

using AiUsage = DbTest;

std::vector<std::string> summary(const DbPool& pool) {
  auto usage = usage_by_model(pool);
  EXPECT_TRUE(usage) << usage.error().message;
  std::vector<std::string> rows;
  for (const TokenUsage& row : *usage) {
    rows.push_back(row.model + " " + std::to_string(row.calls) + " " +
                   std::to_string(row.input_tokens) + " " + std::to_string(row.output_tokens));
  }
  return rows;
}

TEST_F(AiUsage, AnEmptyDatabaseHasAnEmptySummary) {
  EXPECT_TRUE(summary(pool()).empty());
}

TEST_F(AiUsage, EvaluationsAndCallsOfOneModelAddUpAndTheBusiestModelComesFirst) {
  exec(pool(),
       "INSERT INTO job (id, dedup_key, url, canonical_url, source, company, title, "
       "first_seen_at, last_seen_at, status_at) VALUES (1, 'k', 'u', 'u', 's', 'c', 't', 'x', "
       "'x', 'x');"
       "INSERT INTO evaluation (job_id, profile_version, band, payload, model, input_tokens, "
       "output_tokens, created_at) VALUES (1, 1, 'b', '{}', 'big', 1000, 200, 'x'), "
       "(1, 1, 'b', '{}', 'big', 1500, 300, 'x'), (1, 1, 'b', '{}', 'big', 500, 100, 'x')");
  ASSERT_TRUE(insert_ai_call(pool(), "tailor", 1, "big", 2000, 400));
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(insert_ai_call(pool(), "cover_draft", 1, "small", 1, 1));
  }
  ASSERT_TRUE(insert_ai_call(pool(), "cover_review", std::nullopt, "Small", 7, 7));
  EXPECT_EQ(summary(pool()),
            (std::vector<std::string>{"small 5 5 5", "big 4 5000 1000", "Small 1 7 7"}));
}

TEST_F(AiUsage, ACallWithoutAJobStoresNullAndTheCurrentTime) {
  ASSERT_TRUE(insert_ai_call(pool(), "profile_import", std::nullopt, "m", 3, 4));
  EXPECT_EQ(query_text(pool(),
                       "SELECT kind || ' ' || COALESCE(job_id, 'NULL') || ' ' || model "
                       "FROM ai_call"),
            "profile_import NULL m");
  EXPECT_TRUE(parse_rfc3339(query_text(pool(), "SELECT created_at FROM ai_call")).has_value());
}

}  // namespace
}  // namespace marrowin
