// The text forms the writer gives numbers, strings and times.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/base/time.h"
#include "core/json/number.h"
#include "core/json/parse.h"
#include "core/json/writer.h"

namespace marrowin {
namespace {

std::string f64_text(double value) {
  std::string out;
  append_f64(out, value);
  return out;
}

TEST(JsonNumberForm, FloatsWriteShortestPlainOrExponent) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {72, "72.0"},
      {0.25, "0.25"},
      {0.00001, "0.00001"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {-5, "-5.0"},
      {1e16, "1e16"},
      {9999999999999998.0, "9999999999999998.0"},
      {0.0000015, "1.5e-6"},
      {2.5e20, "2.5e20"},
      {0.1 + 0.2, "0.30000000000000004"},
      {123456.789, "123456.789"},
      {-1.5e-300, "-1.5e-300"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(f64_text(c.value), c.text) << c.text;
}

TEST(JsonNumberForm, PlainFormForErrorTextsNeverUsesExponent) {
  EXPECT_EQ(plain_f64(1e16), "10000000000000000.0");
  EXPECT_EQ(plain_f64(5), "5.0");
  EXPECT_EQ(plain_f64(0.25), "0.25");
  EXPECT_EQ(plain_f64(1.5e-6), "0.0000015");
  EXPECT_EQ(plain_f64(-20), "-20.0");
}

TEST(JsonStringForm, EscapesOnlyWhatJsonNeeds) {
  std::string out;
  append_json_string(out, "q\"b\\n\n\b\f\r\t\x01\x1f/\x7f\xc3\xa9");
  EXPECT_EQ(out, R"("q\"b\\n\n\b\f\r\t\u0001\u001f/)"
                 "\x7f\xc3\xa9\"");
}

TEST(JsonStringForm, ValueWritesKeysInByteOrder) {
  auto value =
      parse_json(R"({"status":1,"requirement":2,"evidence":{"b":[1,2.0,-3],"_":null,"B":true}})");
  ASSERT_TRUE(value);
  EXPECT_EQ(json_text(*value),
            R"({"evidence":{"B":true,"_":null,"b":[1,2.0,-3]},"requirement":2,"status":1})");
}

TEST(TimeForm, FractionHasThreeSixOrNineDigitsOnlyWhenPresent) {
  using namespace std::chrono;
  const Timestamp base = sys_days{2024y / March / 1} + 9h + 30min;
  EXPECT_EQ(format_time_z(base), "2024-03-01T09:30:00Z");
  EXPECT_EQ(format_time_z(base + 250ms), "2024-03-01T09:30:00.250Z");
  EXPECT_EQ(format_time_z(base + 1us), "2024-03-01T09:30:00.000001Z");
  EXPECT_EQ(format_time_z(base + 1ns), "2024-03-01T09:30:00.000000001Z");
  EXPECT_EQ(format_time_offset(base + 250ms), "2024-03-01T09:30:00.250+00:00");
  EXPECT_EQ(format_time_offset(sys_days{1969y / December / 31} + 23h + 59min + 59s),
            "1969-12-31T23:59:59+00:00");
  EXPECT_EQ(format_date(2024y / February / 29), "2024-02-29");
}

}  // namespace
}  // namespace marrowin
