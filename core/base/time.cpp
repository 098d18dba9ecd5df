#include "core/base/time.h"

#include <cstdio>

namespace marrowin {
namespace {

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
  using namespace std::chrono;
  const auto day = floor<days>(t);
  const year_month_day ymd{day};
  const hh_mm_ss<nanoseconds> clock{t - day};
  std::string out = format_date(ymd);
  char hms[16];
  std::snprintf(hms, sizeof hms, "T%02d:%02d:%02d", static_cast<int>(clock.hours().count()),
                static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  out += hms;
  append_fraction(out, clock.subseconds().count());
  out += offset;
  return out;
}

}  // namespace

Timestamp now_utc() {
  return std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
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

namespace {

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

}  // namespace

Date utc_date(Timestamp t) {
  return Date{std::chrono::floor<std::chrono::days>(t)};
}

Date add_days(Date d, std::int64_t n) {
  return Date{std::chrono::sys_days{d} + std::chrono::days{n}};
}

std::optional<Date> parse_date(std::string_view text) {
  std::size_t pos = 0;
  const auto date = take_date(text, pos);
  if (!date || pos != text.size())
    return std::nullopt;
  return date;
}

std::optional<Timestamp> parse_rfc3339(std::string_view text) {
  using namespace std::chrono;
  std::size_t pos = 0;
  const auto date = take_date(text, pos);
  if (!date || !take_char(text, pos, "Tt "))
    return std::nullopt;
  const auto hour = take_digits(text, pos, 2);
  if (!hour || !take_char(text, pos, ":"))
    return std::nullopt;
  const auto minute = take_digits(text, pos, 2);
  if (!minute || !take_char(text, pos, ":"))
    return std::nullopt;
  const auto second = take_digits(text, pos, 2);
  if (!second)
    return std::nullopt;

  std::int64_t nanos = 0;
  if (take_char(text, pos, ".")) {
    const std::size_t first_digit = pos;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
      if (pos - first_digit < 9)
        nanos = nanos * 10 + (text[pos] - '0');
    }
    if (pos == first_digit)
      return std::nullopt;
    for (std::size_t digits = pos - first_digit; digits < 9; ++digits)
      nanos *= 10;
  }

  int offset_minutes = 0;
  if (!take_char(text, pos, "Zz")) {
    if (pos >= text.size() || (text[pos] != '+' && text[pos] != '-'))
      return std::nullopt;
    const int sign = text[pos++] == '-' ? -1 : 1;
    const auto offset_hours = take_digits(text, pos, 2);
    if (!offset_hours || !take_char(text, pos, ":"))
      return std::nullopt;
    const auto offset_mins = take_digits(text, pos, 2);
    if (!offset_mins || *offset_hours > 23 || *offset_mins > 59)
      return std::nullopt;
    offset_minutes = sign * (*offset_hours * 60 + *offset_mins);
  }
  if (pos != text.size())
    return std::nullopt;

  // A leap second (":60") is allowed by the standard; it reads as the
  // instant one second after ":59".
  if (*hour > 23 || *minute > 59 || *second > 60)
    return std::nullopt;
  return Timestamp{sys_days{*date}} + hours{*hour} + minutes{*minute} + seconds{*second} +
         nanoseconds{nanos} - minutes{offset_minutes};
}

}  // namespace marrowin
