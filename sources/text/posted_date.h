// Posting dates in the notations the providers use, as UTC instants.
//
// Tried in turn: RFC 3339 with an offset; RFC 2822 (RSS "pubDate"); the
// first 19 bytes as "YYYY-MM-DDTHH:MM:SS" or "YYYY-MM-DD HH:MM:SS" in UTC,
// whatever follows; a whole number of seconds since 1970 from 1000000001 to
// 9999999999; the first 10 bytes as "YYYY-MM-DD" at midnight UTC.
//
//   parse_posted_date("2024-05-01T12:00:00+02:00")        -> 2024-05-01T10:00:00Z
//   parse_posted_date("Wed, 01 May 2024 10:00:00 +0000")  -> 2024-05-01T10:00:00Z
//   parse_posted_date("today")                            -> none
#pragma once

#include <optional>
#include <string_view>

#include "core/base/time.h"

namespace marrowin {

// None also for an instant outside the years 0001 to 9999.
std::optional<Timestamp> parse_posted_date(std::string_view text);

}  // namespace marrowin
