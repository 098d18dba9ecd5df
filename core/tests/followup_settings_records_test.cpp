// The follow-up settings and their cadence: the written form, defaults, the
// argument and stored-text readers, and the number rules of the day counts.
#include <gtest/gtest.h>

#include <limits>

#include "core/records/followup_settings.h"
#include "core/records/json_io.h"
#include "core/tests/record_outcome.h"

namespace marrowin {
namespace {

using namespace test;

// Base text for most expected outcomes: a row names only the fragment that differs and ok_changed
// puts it in, so a new default has to be updated here and in the rows that quote it.
constexpr std::string_view kDefaultSettings =
    R"({"cadence":{"applied_first":7,"applied_subsequent":7,"applied_max":2,)"
    R"("responded_initial":1,"responded_subsequent":3,"interview_thankyou":1},"notify":true})";

TEST(FollowUpSettingsWriter, WritesDefaultsInDeclaredOrder) {
  EXPECT_EQ(to_json_text(FollowUpSettings{}), kDefaultSettings);
  // ok_changed returns its text with the "ok: " prefix of a successful read, so the written side
  // needs the same prefix before the two can be compared.
  EXPECT_EQ("ok: " + to_json_text(FollowUpSettings{Cadence{}, false}),
            ok_changed(kDefaultSettings, R"("notify":true)", R"("notify":false)"));
  // Going through a JSON value sorts the keys, which moves `applied_max` ahead of
  // `applied_subsequent`. The direct writer above keeps declared order, so the two texts differ
  // although they hold the same settings.
  EXPECT_EQ(json_text(to_json_value(FollowUpSettings{})),
            R"({"cadence":{"applied_first":7,"applied_max":2,"applied_subsequent":7,)"
            R"("interview_thankyou":1,"responded_initial":1,"responded_subsequent":3},)"
            R"("notify":true})");
}

TEST(FollowUpSettingsReader, DefaultsFormsAndNumberRules) {
  const std::string defaults = "ok: " + std::string(kDefaultSettings);
  // Absent keys take their defaults at both levels, but an explicit null is an error. Unknown keys
  // are skipped, among them `Notify` with a capital. Arrays fill from the front and may stop
  // early: `[3,4]` sets the first two day counts and leaves four at their defaults. `applied_max`
  // is unsigned, so the third element of `[1,2,-3]` is rejected, while `responded_initial` accepts
  // -3. Even a whole number such as 2.0 is refused once it is written as floating point.
  const Case cases[] = {
      {"{}", defaults},
      {"[]", defaults},
      {R"({"cadence":{}})", defaults},
      {R"({"cadence":[]})", defaults},
      {R"({"Notify":false,"extra":[1,{"notify":false}]})", defaults},
      {R"({"notify":false})",
       ok_changed(kDefaultSettings, R"("notify":true)", R"("notify":false)")},
      {R"({"cadence":{"applied_first":10}})",
       ok_changed(kDefaultSettings, R"("applied_first":7)", R"("applied_first":10)")},
      {R"({"cadence":[3,4]})",
       ok_changed(kDefaultSettings, R"("applied_first":7,"applied_subsequent":7)",
                  R"("applied_first":3,"applied_subsequent":4)")},
      {R"([[1],false])",
       R"(ok: {"cadence":{"applied_first":1,"applied_subsequent":7,"applied_max":2,)"
       R"("responded_initial":1,"responded_subsequent":3,"interview_thankyou":1},"notify":false})"},
      // The readers take any value of the type; saving bounds them later.
      {R"({"cadence":{"applied_first":0,"responded_initial":-3,"applied_max":0}})",
       R"(ok: {"cadence":{"applied_first":0,"applied_subsequent":7,"applied_max":0,)"
       R"("responded_initial":-3,"responded_subsequent":3,"interview_thankyou":1},"notify":true})"},
      {R"({"cadence":{"applied_max":18446744073709551615}})",
       ok_changed(kDefaultSettings, R"("applied_max":2)", R"("applied_max":18446744073709551615)")},
      {R"({"cadence":{"interview_thankyou":-9223372036854775808}})",
       ok_changed(kDefaultSettings, R"("interview_thankyou":1)",
                  R"("interview_thankyou":-9223372036854775808)")},
      {R"({"cadence":null})", "invalid type: null, expected struct Cadence"},
      {R"({"cadence":true})", "invalid type: boolean `true`, expected struct Cadence"},
      {R"({"notify":null})", "invalid type: null, expected a boolean"},
      {R"({"notify":"false"})", R"(invalid type: string "false", expected a boolean)"},
      {R"({"cadence":{"applied_max":-1}})", "invalid value: integer `-1`, expected usize"},
      {R"({"cadence":{"applied_max":2.0}})", "invalid type: floating point `2.0`, expected usize"},
      {R"({"cadence":{"applied_max":"2"}})", R"(invalid type: string "2", expected usize)"},
      {R"({"cadence":{"applied_max":18446744073709551616}})",
       "invalid type: floating point `18446744073709552000.0`, expected usize"},
      {R"({"cadence":{"applied_first":7.5}})", "invalid type: floating point `7.5`, expected i64"},
      {R"({"cadence":{"applied_first":null}})", "invalid type: null, expected i64"},
      {R"({"cadence":{"interview_thankyou":9223372036854775808}})",
       "invalid value: integer `9223372036854775808`, expected i64"},
      {R"({"cadence":[1,2,3,4,5,6,7]})", "invalid length 7, expected fewer elements in array"},
      {R"({"cadence":[1,2,-3]})", "invalid value: integer `-3`, expected usize"},
      {R"([{},true,1])", "invalid length 3, expected fewer elements in array"},
      {R"("x")", R"(invalid type: string "x", expected struct FollowUpSettings)"},
      {"null", "invalid type: null, expected struct FollowUpSettings"},
  };
  // The limits give two kinds of error. 9223372036854775808 still parses as an integer, so an i64
  // field calls it an invalid value. 18446744073709551616 fits no 64-bit integer and has already
  // become floating point when the field sees it, so it is an invalid type.
  for (const auto& c : cases) {
    EXPECT_EQ(value_outcome<FollowUpSettings>(c.input), c.outcome) << c.input;
  }
}

TEST(FollowUpSettingsTextReader, DuplicatesPositionsAndTrailingText) {
  // Reading straight from text differs from reading a parsed value in three ways: errors carry a
  // position, a repeated key is refused even with an equal value, and a surplus array element is
  // "trailing characters" instead of a length error. In the row with seven cadence numbers the
  // array opens at column 12 and the seventh number stands at column 25, the reported place. Line
  // breaks after the value are accepted. The bare word `notify` starts like `null` and fails at
  // its second letter.
  const Case cases[] = {
      {"{\"notify\":false}\r\n\n",
       ok_changed(kDefaultSettings, R"("notify":true)", R"("notify":false)")},
      {"", "EOF while parsing a value at line 1 column 0"},
      {R"({"notify":true,"notify":false})", "duplicate field `notify` at line 1 column 25"},
      {R"({"cadence":{},"cadence":{}})", "duplicate field `cadence` at line 1 column 25"},
      {R"({"cadence":{"applied_max":1,"applied_max":1}})",
       "duplicate field `applied_max` at line 1 column 43"},
      {"{}\n}", "trailing characters at line 2 column 1"},
      {R"({"cadence":[1,2,3,4,5,6,7]})", "trailing characters at line 1 column 25"},
      {R"([{},true,1])", "trailing characters at line 1 column 10"},
      {"notify", "expected ident at line 1 column 2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text_outcome<FollowUpSettings>(c.input), c.outcome) << c.input;
  }
}

TEST(FollowUpSettingsArgument, ReadsTheSaveArgument) {
  constexpr std::string_view kPrefix =
      "invalid args `settings` for command `save_followup_settings`: ";
  // The input is the value of `settings`, not the whole argument object: `{}` reads as defaults
  // here, where an empty argument object would lack the required key. The details after the prefix
  // match those of the value reader.
  const Case cases[] = {
      {"{}", "ok: " + std::string(kDefaultSettings)},
      {R"({"notify":null})", std::string(kPrefix) + "invalid type: null, expected a boolean"},
      {R"({"cadence":{"applied_max":-1}})",
       std::string(kPrefix) + "invalid value: integer `-1`, expected usize"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(arg_outcome<FollowUpSettings>(c.input, "settings", "save_followup_settings"),
              c.outcome)
        << c.input;
  }
}

TEST(FollowUpSettingsRoundTrip, StoredTextReadsBackEqual) {
  // The last entry sits at the ends of the number types, which shows that the counts never pass
  // through a double on the way out or back: UINT64_MAX and the i64 limits would lose digits
  // there. Its zero and negative counts also survive, since neither writing nor reading applies
  // bounds.
  const FollowUpSettings settings[] = {
      {},
      {Cadence{1, 60, Usize{5}, 60, 1, 60}, false},
      {Cadence{std::numeric_limits<std::int64_t>::min(), 0, Usize{UINT64_MAX}, -1,
               std::numeric_limits<std::int64_t>::max(), 0},
       true},
  };
  for (const auto& original : settings) {
    const std::string text = to_json_text(original);
    auto read = read_text<FollowUpSettings>(text);
    // Stops before the result is dereferenced, because a failed read holds an error and no
    // settings.
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(*read, original) << text;
    // The second route goes through a JSON value and skips the text. Both readers must give back
    // equal settings, so stored text and command arguments cannot drift apart.
    auto from_value = read_value<FollowUpSettings>(to_json_value(original));
    ASSERT_TRUE(from_value) << from_value.error().message;
    EXPECT_EQ(*from_value, original) << text;
  }
}

}  // namespace
}  // namespace marrowin
