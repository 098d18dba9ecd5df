// Posting dates: each accepted notation, its boundaries, and texts refused.
#include "sources/text/posted_date.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace marrowin {
namespace {

std::string outcome(std::string_view text) {
  const auto instant = parse_posted_date(text);
  return instant ? format_time_z(*instant) : "none";
}

struct Case {
  const char* text;
  const char* instant;
};

TEST(ParsePostedDate, Rfc3339WithOffset) {
  const Case cases[] = {
      {"2024-05-01T10:00:00Z", "2024-05-01T10:00:00Z"},
      {"2024-05-01T12:00:00+02:00", "2024-05-01T10:00:00Z"},
      {"2024-05-01t10:00:00z", "2024-05-01T10:00:00Z"},
      {"2024-05-01 07:30:00-02:30", "2024-05-01T10:00:00Z"},
      {"  2024-05-01T10:00:00.25Z\n", "2024-05-01T10:00:00.250Z"},
      {"2024-05-01T10:00:00.1234567891Z", "2024-05-01T10:00:00.123456789Z"},
      {"2024-12-31T23:30:00-01:00", "2025-01-01T00:30:00Z"},
      {"2024-02-29T00:00:00Z", "2024-02-29T00:00:00Z"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(outcome(c.text), c.instant) << c.text;
}

TEST(ParsePostedDate, Rfc2822) {
  const Case cases[] = {
      {"Wed, 01 May 2024 10:00:00 +0000", "2024-05-01T10:00:00Z"},
      {"Wed, 1 May 2024 12:00:00 +0200", "2024-05-01T10:00:00Z"},
      {"01 May 2024 10:00 GMT", "2024-05-01T10:00:00Z"},
      {"wed, 01 may 2024 06:00:00 EDT", "2024-05-01T10:00:00Z"},
      {"Wed, 01 May 24 10:00:00 UT", "2024-05-01T10:00:00Z"},
      // A weekday that is not the date's makes the text unreadable.
      {"Tue, 01 May 2024 10:00:00 +0000", "none"},
      {"Wed, 01 May 2024 10:00:00", "none"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(outcome(c.text), c.instant) << c.text;
}

TEST(ParsePostedDate, LocalDateTimesReadAsUtc) {
  const Case cases[] = {
      {"2024-05-01T10:00:00.123", "2024-05-01T10:00:00Z"},
      {"2024-05-01 10:00:00", "2024-05-01T10:00:00Z"},
      // Only the first 19 bytes count: an offset without colon is ignored.
      {"2024-05-01T10:00:00+0200", "2024-05-01T10:00:00Z"},
      {"2024-05-01T10:00:00 and text", "2024-05-01T10:00:00Z"},
      {"2024-05-01T25:00:00", "2024-05-01T00:00:00Z"},
      {"2024-05-01", "2024-05-01T00:00:00Z"},
      {"2024-05-01 and later", "2024-05-01T00:00:00Z"},
      {"2024-5-1", "none"},
      {"2023-02-29", "none"},
      {"2024-13-01T00:00:00Z", "none"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(outcome(c.text), c.instant) << c.text;
}

TEST(ParsePostedDate, EpochSecondsWithinTenDigits) {
  const Case cases[] = {
      {"1714557600", "2024-05-01T10:00:00Z"},
      {"+1714557600", "2024-05-01T10:00:00Z"},
      {"1000000001", "2001-09-09T01:46:41Z"},
      {"9223372035", "2262-04-11T23:47:15Z"},
      {"9999999999", "2286-11-20T17:46:39Z"},
      {"1000000000", "none"},
      {"10000000000", "none"},
      {"1714557600000", "none"},
      {"-1714557600", "none"},
      {"17145576OO", "none"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(outcome(c.text), c.instant) << c.text;
}

TEST(ParsePostedDate, RefusedTexts) {
  const Case cases[] = {
      {"today", "none"},      {"", "none"}, {"   ", "none"}, {"yesterday at noon", "none"},
      {"01/05/2024", "none"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(outcome(c.text), c.instant) << c.text;
}

// Every notation reads every year from 0001 to 9999, and nothing outside
// them: an offset that carries an instant past either end makes it none in
// that notation, and the next notation in turn may still read the text.
TEST(ParsePostedDate, TheCalendarsEndsInEveryNotation) {
  const Case cases[] = {
      {"2300-01-01T00:00:00Z", "2300-01-01T00:00:00Z"},
      {"1600-01-01", "1600-01-01T00:00:00Z"},
      {"0001-01-01", "0001-01-01T00:00:00Z"},
      {"0001-01-01T00:00:00Z", "0001-01-01T00:00:00Z"},
      {"9999-12-31T23:59:59.999999999Z", "9999-12-31T23:59:59.999999999Z"},
      {"9999-12-31 23:59:59", "9999-12-31T23:59:59Z"},
      {"Fri, 31 Dec 9999 23:59:59 +0000", "9999-12-31T23:59:59Z"},
      {"Mon, 01 Jan 0001 00:00:00 GMT", "0001-01-01T00:00:00Z"},
      {"Fri, 31 Dec 9999 23:59:59 -0100", "none"},
      {"Mon, 01 Jan 0001 00:59:59 +0100", "none"},
      // Refused as RFC 3339; its first 19 bytes are then read as UTC.
      {"9999-12-31T23:59:59-00:01", "9999-12-31T23:59:59Z"},
      {"0000-12-31", "none"},
      {"0000-12-31T23:00:00-01:00", "0001-01-01T00:00:00Z"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(outcome(c.text), c.instant) << c.text;
}

// The leap second that RFC 3339 and RFC 2822 allow is the same instant in
// every notation: the first second of the next minute.
TEST(ParsePostedDate, ASecondSixtyIsTheNextMinute) {
  const Case cases[] = {
      {"2024-03-01T23:59:60Z", "2024-03-02T00:00:00Z"},
      {"2016-12-31T23:59:60.5Z", "2017-01-01T00:00:00.500Z"},
      {"Sat, 31 Dec 2016 23:59:60 +0000", "2017-01-01T00:00:00Z"},
      {"2016-12-31 23:59:60", "2017-01-01T00:00:00Z"},
      {"2024-03-01T23:59:61Z", "2024-03-01T00:00:00Z"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(outcome(c.text), c.instant) << c.text;
}

}  // namespace
}  // namespace marrowin
