#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/base/time.h"
#include "core/base/utf8.h"

namespace marrowin {
namespace {

TEST(ParseRfc3339, ReadsAnyOffsetAsUtcAndRefusesWhatIsNotADateTime) {
  struct Case {
    const char* text;
    std::optional<std::string> utc;  // as format_time_z writes it
  };
  const Case cases[] = {
      {"2024-03-01T09:30:00Z", "2024-03-01T09:30:00Z"},
      {"2024-03-01T09:30:00+00:00", "2024-03-01T09:30:00Z"},
      {"2024-03-01T10:30:00+01:00", "2024-03-01T09:30:00Z"},
      {"2024-03-01T00:30:00-09:30", "2024-03-01T10:00:00Z"},
      {"2024-03-01t09:30:00z", "2024-03-01T09:30:00Z"},
      {"2024-03-01 09:30:00Z", "2024-03-01T09:30:00Z"},
      {"2024-03-01T09:30:00.25Z", "2024-03-01T09:30:00.250Z"},
      {"2024-03-01T09:30:00.1234567891Z", "2024-03-01T09:30:00.123456789Z"},
      {"2024-02-29T23:59:60Z", "2024-03-01T00:00:00Z"},
      {"2024-12-31T23:30:00-01:00", "2025-01-01T00:30:00Z"},
      {"2023-02-29T00:00:00Z", std::nullopt},
      {"2024-13-01T00:00:00Z", std::nullopt},
      {"2024-03-01T24:00:00Z", std::nullopt},
      {"2024-03-01T09:30:00", std::nullopt},
      {"2024-03-01T09:30:00.Z", std::nullopt},
      {"2024-03-01T09:30Z", std::nullopt},
      {"2024-03-01", std::nullopt},
      {"2024-03-01T09:30:00+0100", std::nullopt},
      {"2024-03-01T09:30:00+24:00", std::nullopt},
      {" 2024-03-01T09:30:00Z", std::nullopt},
      {"2024-03-01T09:30:00Z ", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto parsed = parse_rfc3339(c.text);
    EXPECT_EQ(parsed ? std::optional{format_time_z(*parsed)} : std::nullopt, c.utc) << c.text;
  }
}

TEST(ParseRfc3339, ReadsBackWhatTheStoreWrites) {
  for (const char* text : {"2024-03-01T09:30:00.123456+00:00", "9999-12-31T23:59:59+00:00",
                           "0001-01-01T00:00:00+00:00", "1677-09-21T00:12:43.145224191+00:00",
                           "2262-04-11T23:47:16.854775808+00:00", "1969-12-31T23:59:59.5+00:00"}) {
    const auto t = parse_rfc3339(text);
    ASSERT_TRUE(t) << text;
    EXPECT_EQ(parse_rfc3339(format_time_offset(*t)), t) << text;
  }
  EXPECT_EQ(format_time_offset(*parse_rfc3339("9999-12-31T23:59:59+00:00")),
            "9999-12-31T23:59:59+00:00");
}

// Every instant of the years 0001 to 9999 is held exactly; text naming one
// outside them reads as none, never as another instant.
TEST(ParseRfc3339, CoversTheYearsOneToNineThousandNineHundredNinetyNine) {
  struct Case {
    const char* text;
    std::optional<std::string> utc;
  };
  const Case cases[] = {
      {"0001-01-01T00:00:00Z", "0001-01-01T00:00:00Z"},
      {"0001-01-01T00:59:59.999999999+01:00", std::nullopt},
      {"0000-12-31T23:00:00-01:00", "0001-01-01T00:00:00Z"},
      {"0000-12-31T22:59:59.999999999-01:00", std::nullopt},
      {"1600-02-29T12:00:00Z", "1600-02-29T12:00:00Z"},
      {"2300-01-01T00:00:00Z", "2300-01-01T00:00:00Z"},
      {"9999-12-31T23:59:59.999999999Z", "9999-12-31T23:59:59.999999999Z"},
      {"9999-12-31T23:59:59-00:01", std::nullopt},
      {"9999-12-31T23:59:60Z", std::nullopt},
      {"9999-12-31T23:59:60+01:00", "9999-12-31T23:00:00Z"},
  };
  for (const Case& c : cases) {
    const auto parsed = parse_rfc3339(c.text);
    EXPECT_EQ(parsed ? std::optional{format_time_z(*parsed)} : std::nullopt, c.utc) << c.text;
  }
}

TEST(Timestamp, KeepsOrderArithmeticAndWholeSecondsAcrossTheEpoch) {
  using namespace std::chrono;
  const Timestamp before = sys_days{1969y / December / 31} + 23h + 59min + 59s + 750ms;
  const Timestamp after = before + 500ms;
  EXPECT_EQ(format_time_z(after), "1970-01-01T00:00:00.250Z");
  EXPECT_EQ(after - 500ms, before);
  EXPECT_LT(before, after);
  EXPECT_EQ(whole_seconds_between(before, after), 0s);
  EXPECT_EQ(whole_seconds_between(after, before), -1s);
  EXPECT_EQ(whole_seconds_between(before, after + days{3}), seconds{3 * 86400});
  const Timestamp far = *parse_rfc3339("9999-12-31T00:00:00Z");
  EXPECT_EQ(format_time_z(far - days{146'097}), "9599-12-31T00:00:00Z");  // 400 years
  EXPECT_EQ(format_date(utc_date(far)), "9999-12-31");
  EXPECT_EQ(within_calendar_range(far + days{1}), std::nullopt);
  EXPECT_EQ(within_calendar_range(far), far);
}

TEST(ParseDate, ReadsOnlyARealDayInItsExactForm) {
  struct Case {
    const char* text;
    std::optional<std::string> day;  // as format_date writes it
  };
  const Case cases[] = {
      {"2024-02-29", "2024-02-29"},           {"0001-01-01", "0001-01-01"},
      {"2023-02-29", std::nullopt},           {"2024-3-01", std::nullopt},
      {"2024-03-01T00:00:00Z", std::nullopt}, {" 2024-03-01", std::nullopt},
      {"2024/03/01", std::nullopt},           {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto parsed = parse_date(c.text);
    EXPECT_EQ(parsed ? std::optional{format_date(*parsed)} : std::nullopt, c.day) << c.text;
  }
}

TEST(AddDays, CrossesMonthsYearsAndLeapDays) {
  const Date leap_day = *parse_date("2024-02-29");
  EXPECT_EQ(format_date(add_days(leap_day, 1)), "2024-03-01");
  EXPECT_EQ(format_date(add_days(leap_day, 366)), "2025-03-01");
  EXPECT_EQ(format_date(add_days(leap_day, -60)), "2023-12-31");
  EXPECT_EQ(format_date(utc_date(*parse_rfc3339("2024-02-29T23:30:00-01:00"))), "2024-03-01");
}

TEST(TrimWhiteSpace, TrimsUnicodeWhiteSpaceOnly) {
  struct Case {
    std::string_view text;
    std::string_view trimmed;
  };
  const Case cases[] = {
      {"  data  ", "data"},
      {"\t\n\r\v\f x \u3000", "x"},
      {"\u00a0\u2003x\u202f\u205f", "x"},
      {"\u200bx", "\u200bx"},  // a zero-width space is not white space
      {"a b", "a b"},
      {"   ", ""},
      {"", ""},
      {"\xff ", "\xff"},
      {" \xe3\x80", "\xe3\x80"},  // a cut-off character stays
  };
  for (const Case& c : cases)
    EXPECT_EQ(trim_white_space(c.text), c.trimmed) << c.text;
}

}  // namespace
}  // namespace marrowin
