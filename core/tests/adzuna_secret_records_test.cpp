// The stored Adzuna credentials: their written form, the stored-text reader
// and its error texts, and the reader that turns any failure into none.
#include <gtest/gtest.h>

#include "core/records/adzuna_secret.h"
#include "core/tests/record_outcome.h"

namespace marrowin {
namespace {

using namespace test;

TEST(AdzunaSecretRecord, WritesAndReadsStoredText) {
  const std::string stored = to_json_text(AdzunaSecret{"id-1", "k\"ey"});
  EXPECT_EQ(stored, R"({"app_id":"id-1","app_key":"k\"ey"})");

  EXPECT_EQ(text_outcome<AdzunaSecret>(stored), "ok: " + stored);

  const Case cases[] = {
      {R"( {"app_key":"k","other":{"x":[1]},"app_id":"i"} )",
       R"(ok: {"app_id":"i","app_key":"k"})"},
      {R"(["i","k"])", R"(ok: {"app_id":"i","app_key":"k"})"},
      {R"({"app_id":"i"})", "missing field `app_key` at line 1 column 14"},
      {R"({"other":1})", "missing field `app_id` at line 1 column 11"},
      {R"({"app_id":null,"app_key":"k"})",
       "invalid type: null, expected a string at line 1 column 15"},
      {R"({"app_id":"i","app_id":"j","app_key":"k"})",
       "duplicate field `app_id` at line 1 column 24"},
      {R"(["i"])",
       "invalid length 1, expected struct AdzunaSecret with 2 elements at line 1 column 5"},
      {R"(["i","k","x"])", "trailing characters at line 1 column 10"},
      {R"({"app_id":"i","app_key":"k"}})", "trailing characters at line 1 column 29"},
      {"7", "invalid type: integer `7`, expected struct AdzunaSecret at line 1 column 1"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(text_outcome<AdzunaSecret>(c.input), c.outcome) << c.input;
}

TEST(AdzunaSecretRecord, UnreadableTextMeansNoCredentials) {
  auto secret = read_adzuna_secret(R"({"app_id":"i","app_key":"k"})");
  ASSERT_TRUE(secret);
  EXPECT_EQ(secret->app_id, "i");
  EXPECT_EQ(secret->app_key, "k");
  for (const char* text : {"", "{}", R"({"app_id":"i"})", R"({"app_id":null,"app_key":"k"})",
                           R"({"app_id":"i","app_key":12345})"}) {
    EXPECT_FALSE(read_adzuna_secret(text)) << text;
  }
}

}  // namespace
}  // namespace marrowin
