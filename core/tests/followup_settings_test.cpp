// The follow-up settings: every absent key takes the default settings' value,
// in the object form, the array form and the stored text alike.
#include "core/records/followup_settings.h"

#include <gtest/gtest.h>

#include "core/tests/record_outcome.h"

namespace marrowin {
namespace {

using test::args_outcome;
using test::Case;

constexpr const char* kDefaults =
    R"(ok: {"cadence":{"applied_first":7,"applied_subsequent":7,"applied_max":2,)"
    R"("responded_initial":1,"responded_subsequent":3,"interview_thankyou":1},"notify":true})";

TEST(FollowUpSettingsReader, DefaultsAndErrors) {
  const std::string wrap = "invalid args `settings` for command `save_followup_settings`: ";
  const Case cases[] = {
      {R"({"settings":{}})", kDefaults},
      {R"({"settings":[]})", kDefaults},
      {R"({"settings":{"cadence":{}}})", kDefaults},
      {R"({"settings":{"notify":false,"cadence":{"applied_first":10,"applied_first_x":1}}})",
       R"(ok: {"cadence":{"applied_first":10,"applied_subsequent":7,"applied_max":2,)"
       R"("responded_initial":1,"responded_subsequent":3,"interview_thankyou":1},"notify":false})"},
      {R"({"settings":{"cadence":[3,4]}})",
       R"(ok: {"cadence":{"applied_first":3,"applied_subsequent":4,"applied_max":2,)"
       R"("responded_initial":1,"responded_subsequent":3,"interview_thankyou":1},"notify":true})"},
      {R"({"settings":{"cadence":{"applied_first":0,"responded_initial":-4}}})",
       R"(ok: {"cadence":{"applied_first":0,"applied_subsequent":7,"applied_max":2,)"
       R"("responded_initial":-4,"responded_subsequent":3,"interview_thankyou":1},"notify":true})"},
      {R"({"settings":{"cadence":null}})", "invalid type: null, expected struct Cadence"},
      {R"({"settings":{"notify":null}})", "invalid type: null, expected a boolean"},
      {R"({"settings":null})", "invalid type: null, expected struct FollowUpSettings"},
      {R"({"settings":{"cadence":{"applied_max":-1}}})",
       "invalid value: integer `-1`, expected usize"},
      {R"({"settings":{"cadence":{"applied_max":"2"}}})",
       R"(invalid type: string "2", expected usize)"},
      {R"({"settings":{"cadence":{"applied_first":7.5}}})",
       "invalid type: floating point `7.5`, expected i64"},
      {R"({"settings":{"cadence":[1,2,3,4,5,6,7]}})",
       "invalid length 7, expected fewer elements in array"},
      {R"({"settings":[{},true,1]})", "invalid length 3, expected fewer elements in array"},
  };
  for (const auto& c : cases) {
    std::string expected = c.outcome;
    if (!expected.starts_with("ok: "))
      expected = wrap + expected;
    EXPECT_EQ(args_outcome<FollowUpSettings>(c.input, "settings", "save_followup_settings"),
              expected)
        << c.input;
  }
}

TEST(FollowUpSettingsReader, StoredTextRefusesRepeatedKeys) {
  auto repeated = read_text<FollowUpSettings>(R"({"notify":true,"notify":false})");
  ASSERT_FALSE(repeated);
  EXPECT_EQ(repeated.error().message, "duplicate field `notify` at line 1 column 25");
  auto stored = read_text<FollowUpSettings>(to_json_text(FollowUpSettings{{}, false}));
  ASSERT_TRUE(stored);
  EXPECT_FALSE(stored->notify);
  EXPECT_EQ(stored->cadence.applied_max, 2u);
}

}  // namespace
}  // namespace marrowin
