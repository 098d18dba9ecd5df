// The pull reader and the value parser on well-formed, malformed and hostile
// text.
#include <gtest/gtest.h>

#include <string>

#include "core/json/parse.h"
#include "core/json/reader.h"
#include "core/json/writer.h"

namespace marrowin {
namespace {

std::string parse_error(std::string_view text) {
  auto value = parse_json(text);
  return value ? "ok: " + json_text(*value) : value.error().message;
}

TEST(JsonParse, ReadsNumbersIntoTheirKinds) {
  auto value = parse_json(R"([0, -0, 5, -5, 5.0, 1e2, 18446744073709551615, 18446744073709551616,
                              -9223372036854775808, -9223372036854775809, 1e-400])");
  ASSERT_TRUE(value) << value.error().message;
  const auto& a = *value;
  EXPECT_TRUE(a[0].is_number_unsigned());
  EXPECT_TRUE(a[1].is_number_float());
  EXPECT_TRUE(std::signbit(a[1].get<double>()));
  EXPECT_TRUE(a[2].is_number_unsigned());
  EXPECT_TRUE(a[3].is_number_integer());
  EXPECT_TRUE(a[4].is_number_float());
  EXPECT_EQ(a[5].get<double>(), 100.0);
  EXPECT_EQ(a[6].get<std::uint64_t>(), 18446744073709551615u);
  EXPECT_TRUE(a[7].is_number_float());
  EXPECT_EQ(a[8].get<std::int64_t>(), INT64_MIN);
  EXPECT_TRUE(a[9].is_number_float());
  EXPECT_EQ(a[10].get<double>(), 0.0);
}

TEST(JsonParse, RepeatedKeyKeepsTheLastValue) {
  EXPECT_EQ(parse_error(R"({"a":1,"b":2,"a":{"x":3}})"), R"(ok: {"a":{"x":3},"b":2})");
}

TEST(JsonParse, DecodesEscapesAndSurrogatePairs) {
  auto value = parse_json(R"("\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00")");
  ASSERT_TRUE(value);
  EXPECT_EQ(value->get<std::string>(), "\"\\/\b\f\n\r\t\xc3\xa9\xf0\x9f\x98\x80");
}

TEST(JsonParse, SyntaxErrorsCarryTheirPosition) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"   ", "EOF while parsing a value at line 1 column 3"},
      {"{}x", "trailing characters at line 1 column 3"},
      {"[1,]", "trailing comma at line 1 column 4"},
      {"{\"a\":1,}", "trailing comma at line 1 column 8"},
      {"[1 2]", "expected `,` or `]` at line 1 column 4"},
      {"{\"a\" 1}", "expected `:` at line 1 column 6"},
      {"{1:2}", "key must be a string at line 1 column 2"},
      {"[1,\n  x]", "expected value at line 2 column 3"},
      {"tru", "EOF while parsing a value at line 1 column 3"},
      {"nul!", "expected ident at line 1 column 4"},
      {"01", "invalid number at line 1 column 2"},
      {"-", "EOF while parsing a value at line 1 column 1"},
      {"1.", "EOF while parsing a value at line 1 column 2"},
      {"1.e5", "invalid number at line 1 column 3"},
      {"+1", "expected value at line 1 column 1"},
      {"1e400", "number out of range at line 1 column 1"},
      {"[", "EOF while parsing a list at line 1 column 1"},
      {"{\"a\":1", "EOF while parsing an object at line 1 column 6"},
      {"\"abc", "EOF while parsing a string at line 1 column 4"},
      {"\"a\x01\"",
       "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
      {"\"\\x\"", "invalid escape at line 1 column 3"},
      {"\"\\u12g4\"", "invalid escape at line 1 column 6"},
      {"\"\\ud800\"", "lone leading surrogate in hex escape at line 1 column 8"},
      {"\"\\ud800\\u0041\"", "lone leading surrogate in hex escape at line 1 column 14"},
      {"\"\\udc00\"", "lone trailing surrogate in hex escape at line 1 column 8"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(parse_error(c.text), c.error) << c.text;
}

TEST(JsonParse, RefusesInvalidUtf8InStrings) {
  const char* cases[] = {
      "\"\xff\"",              // never a UTF-8 byte
      "\"\xc3\"",              // truncated sequence
      "\"\xc0\xaf\"",          // overlong solidus
      "\"\xed\xa0\x80\"",      // encoded surrogate
      "\"\xf4\x90\x80\x80\"",  // beyond U+10FFFF
  };
  for (const char* text : cases) {
    EXPECT_EQ(parse_error(text), "invalid UTF-8 in string at line 1 column 2") << text;
  }
  EXPECT_EQ(parse_error("\"\xf0\x9f\x98\x80\""), "ok: \"\xf0\x9f\x98\x80\"");
}

TEST(JsonParse, DeepNestingIsAnErrorNotACrash) {
  const std::string deep(100'000, '[');
  EXPECT_EQ(parse_error(deep), "recursion limit exceeded at line 1 column 129");
  const std::string ok = std::string(128, '[') + std::string(128, ']');
  EXPECT_TRUE(parse_json(ok));
  std::string objects;
  for (int i = 0; i < 100'000; ++i)
    objects += "{\"a\":";
  EXPECT_EQ(parse_error(objects).substr(0, 24), "recursion limit exceeded");
}

TEST(JsonReader, SkipsAnyValueWithoutRecursing) {
  const std::string text = R"({"skip":[1,{"x":[true,false,null,"s\"]"]},-2.5e3,{}],"keep":"yes"})";
  JsonReader reader(text);
  ASSERT_TRUE(reader.begin_object());
  std::string kept;
  while (true) {
    auto key = reader.next_key();
    ASSERT_TRUE(key) << key.error().message;
    if (!*key)
      break;
    if (**key == "keep") {
      kept = *reader.read_string();
    } else {
      ASSERT_TRUE(reader.skip_value());
    }
  }
  EXPECT_TRUE(reader.finish());
  EXPECT_EQ(kept, "yes");

  const std::string nested(100'000, '[');
  JsonReader deep(nested);
  auto skipped = deep.skip_value();
  ASSERT_FALSE(skipped);
  EXPECT_EQ(skipped.error().message, "recursion limit exceeded at line 1 column 129");
}

TEST(JsonReader, SkippedNestingCanBeLifted) {
  const std::string deep = std::string(1000, '[') + std::string(1000, ']');
  const std::string text = R"({"skip":)" + deep + R"(,"keep":[[1]]})";
  JsonReader reader(text, 2, SkippedNesting::Unlimited);
  ASSERT_TRUE(reader.begin_object());
  ASSERT_EQ(*reader.next_key(), "skip");
  ASSERT_TRUE(reader.skip_value());
  ASSERT_EQ(*reader.next_key(), "keep");
  ASSERT_TRUE(reader.begin_array());
  ASSERT_TRUE(*reader.next_element());
  // Values that are read still obey the limit.
  auto third = reader.begin_array();
  ASSERT_FALSE(third);
  EXPECT_EQ(third.error().message.substr(0, 24), "recursion limit exceeded");

  // Unlimited skipping still refuses a broken text.
  const std::string broken_text = std::string(1000, '[') + "}";
  JsonReader broken(broken_text, 2, SkippedNesting::Unlimited);
  EXPECT_FALSE(broken.skip_value());
}

TEST(JsonReader, SkippingStillChecksTheText) {
  for (const char* text : {"[1,]", "{\"a\":tru}", "[\"\xff\"]", "{\"a\" 1}", "[01]"}) {
    JsonReader reader(text);
    EXPECT_FALSE(reader.skip_value()) << text;
  }
}

}  // namespace
}  // namespace marrowin
