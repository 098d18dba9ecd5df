#include "core/base/time.h"

#include <cstdio>

namespace marrowin {
namespace {

using std::chrono::days;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::nanoseconds;
using std::chrono::seconds;
using std::chrono::sys_days;

constexpr Timestamp kFirstInstant{sys_days{std::chrono::year{1} / 1 / 1}};
constexpr Timestamp kLastInstant{sys_days{std::chrono::year{9999} / 12 / 31} + days{1} - seconds{1},
                                 nanoseconds{999'999'999}};

// Appends ".fff", ".ffffff" or ".fffffffff": the fewest of those groups that
// hold the fraction exactly, nothing when there is none.
void append_fraction(std::string& out, std::int64_t nanos) {
  if (nanos == 0)
    return;
  char digits[16];
  if (nanos % 1'000'000 == 0) {
    std::snprintf(digits, sizeof digits, ".%03lld", static_cast<long long>(nanos / 1'000'000));
  } else if (nanos % 1'000 == 0) {
    std::snprintf(digits, sizeof digits, ".%06lld", static_cast<long long>(nanos / 1'000));
  } else {
    std::snprintf(digits, sizeof digits, ".%09lld", static_cast<long long>(nanos));
  }
  out += digits;
}

std::string format_time(Timestamp t, const char* offset) {
  const auto whole = t.whole_seconds();
  const auto day = std::chrono::floor<days>(whole);
  const std::chrono::hh_mm_ss<seconds> clock{whole - day};
  std::string out = format_date(Date{day});
  char hms[16];
  std::snprintf(hms, sizeof hms, "T%02d:%02d:%02d", static_cast<int>(clock.hours().count()),
                static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  out += hms;
  append_fraction(out, t.subseconds().count());
  out += offset;
  return out;
}

// Reads `count` decimal digits at `pos`, advancing it; none when any is not
// a digit.
std::optional<int> take_digits(std::string_view text, std::size_t& pos, std::size_t count) {
  if (text.size() - pos < count)
    return std::nullopt;
  int value = 0;
  for (std::size_t i = 0; i < count; ++i, ++pos) {
    const char c = text[pos];
    if (c < '0' || c > '9')
      return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

bool take_char(std::string_view text, std::size_t& pos, std::string_view accepted) {
  if (pos >= text.size() || accepted.find(text[pos]) == std::string_view::npos)
    return false;
  ++pos;
  return true;
}

// Reads "YYYY-MM-DD" at `pos`, advancing it; none when the digits are not
// there or name no real day.
std::optional<Date> take_date(std::string_view text, std::size_t& pos) {
  const auto year = take_digits(text, pos, 4);
  if (!year || !take_char(text, pos, "-"))
    return std::nullopt;
  const auto month = take_digits(text, pos, 2);
  if (!month || !take_char(text, pos, "-"))
    return std::nullopt;
  const auto day = take_digits(text, pos, 2);
  if (!day)
    return std::nullopt;
  const Date date{std::chrono::year{*year}, std::chrono::month{unsigned(*month)},
                  std::chrono::day{unsigned(*day)}};
  if (!date.ok())
    return std::nullopt;
  return date;
}

// Reads "." and one or more digits at `pos` as a fraction of a second;
// digits past the ninth are below a nanosecond. No "." gives zero.
std::optional<nanoseconds> take_fraction(std::string_view text, std::size_t& pos) {
  if (!take_char(text, pos, "."))
    return nanoseconds{0};
  const std::size_t first_digit = pos;
  std::int64_t nanos = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    if (pos - first_digit < 9)
      nanos = nanos * 10 + (text[pos] - '0');
  }
  if (pos == first_digit)
    return std::nullopt;
  for (std::size_t digits = pos - first_digit; digits < 9; ++digits)
    nanos *= 10;
  return nanoseconds{nanos};
}

// Reads "Z", "z" or "+HH:MM" / "-HH:MM" at `pos`: the offset east of UTC.
std::optional<minutes> take_offset(std::string_view text, std::size_t& pos) {
  if (take_char(text, pos, "Zz"))
    return minutes{0};
  if (pos >= text.size() || (text[pos] != '+' && text[pos] != '-'))
    return std::nullopt;
  const bool behind = text[pos++] == '-';
  const auto offset_hours = take_digits(text, pos, 2);
  if (!offset_hours || !take_char(text, pos, ":"))
    return std::nullopt;
  const auto offset_minutes = take_digits(text, pos, 2);
  if (!offset_minutes || *offset_hours > 23 || *offset_minutes > 59)
    return std::nullopt;
  const minutes offset = hours{*offset_hours} + minutes{*offset_minutes};
  return behind ? -offset : offset;
}

}  // namespace

Timestamp now_utc() {
  return std::chrono::time_point_cast<nanoseconds>(std::chrono::system_clock::now());
}

std::optional<Timestamp> within_calendar_range(Timestamp t) {
  if (t < kFirstInstant || t > kLastInstant)
    return std::nullopt;
  return t;
}

seconds whole_seconds_between(Timestamp from, Timestamp to) {
  const seconds whole = to.whole_seconds() - from.whole_seconds();
  return to.subseconds() < from.subseconds() ? whole - seconds{1} : whole;
}

std::string format_time_z(Timestamp t) {
  return format_time(t, "Z");
}

std::string format_time_offset(Timestamp t) {
  return format_time(t, "+00:00");
}

std::string format_date(Date d) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(d.year()),
                static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
  return text;
}

Date utc_date(Timestamp t) {
  return Date{std::chrono::floor<days>(t.whole_seconds())};
}

Date add_days(Date d, std::int64_t n) {
  return Date{sys_days{d} + days{n}};
}

std::optional<Date> parse_date(std::string_view text) {
  std::size_t pos = 0;
  const auto date = take_date(text, pos);
  if (!date || pos != text.size())
    return std::nullopt;
  return date;
}

std::optional<Timestamp> instant_of(const CivilTime& civil, minutes offset) {
  if (!civil.date.ok() || civil.hour < 0 || civil.hour > 23 || civil.minute < 0 ||
      civil.minute > 59 || civil.second < 0 || civil.second > 60) {
    return std::nullopt;
  }
  const std::chrono::sys_seconds whole = sys_days{civil.date} + hours{civil.hour} +
                                         minutes{civil.minute} + seconds{civil.second} - offset;
  return within_calendar_range(Timestamp{whole, civil.fraction});
}

std::optional<Timestamp> parse_rfc3339(std::string_view text) {
  std::size_t pos = 0;
  CivilTime civil;
  const auto date = take_date(text, pos);
  if (!date || !take_char(text, pos, "Tt "))
    return std::nullopt;
  civil.date = *date;
  const auto hour = take_digits(text, pos, 2);
  if (!hour || !take_char(text, pos, ":"))
    return std::nullopt;
  const auto minute = take_digits(text, pos, 2);
  if (!minute || !take_char(text, pos, ":"))
    return std::nullopt;
  const auto second = take_digits(text, pos, 2);
  if (!second)
    return std::nullopt;
  civil.hour = *hour, civil.minute = *minute, civil.second = *second;
  const auto fraction = take_fraction(text, pos);
  if (!fraction)
    return std::nullopt;
  civil.fraction = *fraction;
  const auto offset = take_offset(text, pos);
  if (!offset || pos != text.size())
    return std::nullopt;
  return instant_of(civil, *offset);
}

}  // namespace marrowin
