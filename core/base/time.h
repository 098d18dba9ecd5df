// Instants and calendar days, and their text forms.
//
// A Timestamp is a UTC instant with nanosecond precision, from the first
// instant of the year 0001 to the last of 9999: every instant that RFC 3339
// text can name. Records write it as RFC 3339 text ending in "Z"; the
// database and a few text fields use the same text with the offset "+00:00".
// The fraction appears only when the instant has a part of a second, with 3,
// 6 or 9 digits, whichever is shortest exact:
//
//   format_time_z(t)      -> "2024-03-01T09:30:00.250Z"
//   format_time_offset(t) -> "2024-03-01T09:30:00.250+00:00"
#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace marrowin {

using Date = std::chrono::year_month_day;

// Whole seconds since 1970 and the nanoseconds into the current second are
// kept apart: a single 64-bit count of nanoseconds would end in 2262 and
// start in 1677, and dates outside that span do reach the program.
class Timestamp {
 public:
  constexpr Timestamp() = default;

  // Implicit, as between time points: exact for any time point of whole
  // nanoseconds or coarser, such as sys_days{2024y / March / 1} + 9h + 250ms.
  template <class Duration>
  requires(!std::chrono::treat_as_floating_point_v<typename Duration::rep>) constexpr Timestamp(
      std::chrono::sys_time<Duration> t)
      : Timestamp(std::chrono::floor<std::chrono::seconds>(t),
                  t - std::chrono::floor<std::chrono::seconds>(t)) {}

  // `within_second` may be any length; whole seconds of it carry over.
  constexpr Timestamp(std::chrono::sys_seconds whole, std::chrono::nanoseconds within_second)
      : seconds_(whole.time_since_epoch().count()) {
    const auto carry = std::chrono::floor<std::chrono::seconds>(within_second);
    seconds_ += carry.count();
    nanos_ = static_cast<std::int32_t>((within_second - carry).count());
  }

  constexpr std::chrono::sys_seconds whole_seconds() const {
    return std::chrono::sys_seconds{std::chrono::seconds{seconds_}};
  }
  // From 0 to 999,999,999.
  constexpr std::chrono::nanoseconds subseconds() const { return std::chrono::nanoseconds{nanos_}; }

  template <class Rep, class Period>
  friend constexpr Timestamp operator+(Timestamp t, std::chrono::duration<Rep, Period> d) {
    const auto whole = std::chrono::floor<std::chrono::seconds>(d);
    return Timestamp{
        t.whole_seconds() + whole,
        t.subseconds() + std::chrono::duration_cast<std::chrono::nanoseconds>(d - whole)};
  }
  template <class Rep, class Period>
  friend constexpr Timestamp operator-(Timestamp t, std::chrono::duration<Rep, Period> d) {
    return t + (-d);
  }

  friend constexpr auto operator<=>(const Timestamp&, const Timestamp&) = default;

 private:
  std::int64_t seconds_ = 0;
  std::int32_t nanos_ = 0;
};

Timestamp now_utc();

// The instant when it lies within the years 0001 to 9999 in UTC, else none.
// Every reader of outside text and numbers passes its instant through here,
// so that what the program holds it can also write and read back.
std::optional<Timestamp> within_calendar_range(Timestamp t);

// Whole seconds from `from` to `to`, rounded down.
std::chrono::seconds whole_seconds_between(Timestamp from, Timestamp to);

std::string format_time_z(Timestamp t);
std::string format_time_offset(Timestamp t);
// "YYYY-MM-DD".
std::string format_date(Date d);

// The calendar day of the instant in UTC.
Date utc_date(Timestamp t);

// The day `n` days after `d` (before it when `n` is negative).
Date add_days(Date d, std::int64_t n);

// Reads a day written exactly "YYYY-MM-DD" (four-digit year, two-digit month
// and day); anything else, and a day the calendar does not have, gives none.
std::optional<Date> parse_date(std::string_view text);

// A date and a time of day as written, before any offset is applied.
struct CivilTime {
  Date date;
  int hour = 0;
  int minute = 0;
  int second = 0;
  std::chrono::nanoseconds fraction{0};
};

// The instant that `civil` names at `offset` east of UTC. A day the calendar
// does not have, an hour past 23, a minute past 59, a second past 60 and an
// instant outside the years 0001 to 9999 give none. Second 60 is the leap
// second that RFC 3339 and RFC 2822 allow; with no table of leap seconds it
// reads as the first second of the next minute.
std::optional<Timestamp> instant_of(const CivilTime& civil,
                                    std::chrono::minutes offset = std::chrono::minutes{0});

// Reads an RFC 3339 date-time, whatever its offset, as the UTC instant. The
// reading is lenient where the standard allows: "T", "t" or a blank between
// date and time, "Z" or "z", and a fraction of any length (digits past the
// ninth are dropped). Anything else, including out-of-range fields and an
// instant outside the years 0001 to 9999, gives none:
//
//   parse_rfc3339("2024-03-01T10:30:00+01:00") -> 2024-03-01T09:30:00Z
//   parse_rfc3339("2024-03-01T23:59:60Z")      -> 2024-03-02T00:00:00Z
std::optional<Timestamp> parse_rfc3339(std::string_view text);

}  // namespace marrowin
