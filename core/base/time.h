// Instants and calendar days, and their text forms.
//
// A Timestamp is a UTC instant with nanosecond precision. Records write it as
// RFC 3339 text ending in "Z"; the database and a few text fields use the same
// text with the offset "+00:00". The fraction appears only when the instant
// has a part of a second, with 3, 6 or 9 digits, whichever is shortest exact:
//
//   format_time_z(t)      -> "2024-03-01T09:30:00.250Z"
//   format_time_offset(t) -> "2024-03-01T09:30:00.250+00:00"
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace marrowin {

using Timestamp = std::chrono::sys_time<std::chrono::nanoseconds>;
using Date = std::chrono::year_month_day;

Timestamp now_utc();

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

// Reads an RFC 3339 date-time, whatever its offset, as the UTC instant. The
// reading is lenient where the standard allows: "T", "t" or a blank between
// date and time, "Z" or "z", and a fraction of any length (digits past the
// ninth are dropped). Anything else, including out-of-range fields, gives
// none:
//
//   parse_rfc3339("2024-03-01T10:30:00+01:00") -> 2024-03-01T09:30:00Z
std::optional<Timestamp> parse_rfc3339(std::string_view text);

}  // namespace marrowin
