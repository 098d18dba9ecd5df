/*
 * Checks how a model's answer becomes JSON and how a failed response becomes an error.
 * parse_model_json strips code fences and then either yields a value or reports InvalidJson with
 * the reader's description. provider_error picks the error class from the status and shortens the
 * text it carries, and take_chars is tested alone for counting characters instead of bytes.
 */
#include "ai/lib/model_json.h"

#include <gtest/gtest.h>

#include "ai/lib/take_chars.h"
#include "core/json/writer.h"

namespace marrowin {
namespace {

TEST(ModelJsonTest, FencesAroundTheAnswerAreRemovedOnlyInTheirExactForm) {
  // An opening fence needs no closing one, and a run of six closing backticks is removed whole.
  const struct {
    std::string_view answer;
    std::optional<std::string_view> json;  // none: InvalidJson
  } cases[] = {
      {R"({"a":1})", R"({"a":1})"},
      {"\n\n```json\n{\"a\":1}\n```\n\n", R"({"a":1})"},
      {"```\n[1,2]\n```", "[1,2]"},
      {"```json {\"a\":1} ``````", R"({"a":1})"},
      {"```json\n{\"a\":1}", R"({"a":1})"},
      // Upper-case letters are not part of the fence: "JSON" stays and fails.
      {"```JSON\n{\"a\":1}\n```", std::nullopt},
      // A closing fence alone is kept.
      {"{\"a\":1}\n```", std::nullopt},
      {"", std::nullopt},
      {"Here you go: {}", std::nullopt},
  };
  for (const auto& [answer, json] : cases) {
    const auto value = parse_model_json(answer);
    if (json) {
      // ASSERT leaves the test at the first wrong outcome, before the value or the error is read
      // from a result that does not hold it.
      ASSERT_TRUE(value) << answer;
      // The parsed value is written back to text, so the expected column has to be compact JSON.
      EXPECT_EQ(json_text(*value), *json);
    } else {
      ASSERT_FALSE(value) << answer;
      EXPECT_TRUE(std::holds_alternative<ai_error::InvalidJson>(value.error())) << answer;
    }
  }
}

TEST(ModelJsonTest, InvalidAnswerCarriesTheReadersDescription) {
  const auto value = parse_model_json("{\"a\":}");
  ASSERT_FALSE(value);
  // Columns count from one: the brace found where a value should be is the sixth character.
  EXPECT_EQ(ai_error_message(value.error()),
            "the model returned invalid JSON: expected value at line 1 column 6");
}

TEST(ModelJsonTest, FailedStatusesBecomeTheirErrorClass) {
  const std::string long_text(1000, 'x');
  // This is 301 characters but 303 bytes, so a limit of 300 characters keeps exactly one "é".
  const std::string accented = std::string(299, 'a') + "\xC3\xA9\xC3\xA9";
  // Both 401 and 403 read as a rejected key, and 429 drops the provider's message. The other codes
  // here, 302 included, keep their number. A body that is not JSON, such as "Unauthorized", is
  // quoted as it stands.
  const struct {
    std::uint16_t status;
    std::string body;
    std::string_view sentence;
  } cases[] = {
      {403, R"({"error":{"type":"forbidden","message":"key revoked"}})",
       "the API key was rejected (key revoked)"},
      {401, "Unauthorized", "the API key was rejected (Unauthorized)"},
      {429, R"({"error":{"message":"slow down"}})",
       "rate limited by the provider; try again shortly"},
      {500, R"({"error":{"message":"overloaded"}})", "provider error 500: overloaded"},
      // A message that is not a text falls back to the body.
      {400, R"({"error":{"message":7}})", R"(provider error 400: {"error":{"message":7}})"},
      {302, "", "provider error 302: "},
  };
  for (const auto& [status, body, sentence] : cases) {
    EXPECT_EQ(ai_error_message(provider_error(status, body)), sentence) << status;
  }
  EXPECT_EQ(ai_error_message(provider_error(502, long_text)),
            "provider error 502: " + std::string(300, 'x'));
  // Counted in characters: the cut falls after the first "é", not inside it.
  EXPECT_EQ(ai_error_message(provider_error(503, accented)),
            "provider error 503: " + std::string(299, 'a') + "\xC3\xA9");
}

TEST(ModelJsonTest, TakeCharsCountsScalarValues) {
  EXPECT_EQ(take_chars("h\xC3\xA9llo", 2), "h\xC3\xA9");
  // The emoji takes four bytes but counts as one character.
  EXPECT_EQ(take_chars("\xF0\x9F\x98\x80x", 1), "\xF0\x9F\x98\x80");
  EXPECT_EQ(take_chars("abc", 0), "");
  EXPECT_EQ(take_chars("abc", 10), "abc");
}

}  // namespace
}  // namespace marrowin
