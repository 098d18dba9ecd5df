// The computer's calendar: the current instant and the day it falls on in
// the local time zone. Follow-up days (today, a snooze day, the day a
// reminder went out) are local days, while stored instants are UTC.
//
// Both parts can be replaced, so tests fix the moment (and, with TZ, the
// zone) instead of reading the real clock:
//
//   LocalCalendar calendar;                       // the real clock and zone
//   Date today = calendar.today();
//   LocalCalendar fixed{.now = [] { return *parse_rfc3339("2024-03-01T23:30:00Z"); }};
#pragma once

#include <functional>

#include "core/base/time.h"

namespace marrowin {

// The day of the instant in the zone the C library takes from TZ (or the
// system's setting when TZ is unset).
Date local_date(Timestamp t);

struct LocalCalendar {
  std::function<Timestamp()> now = now_utc;
  std::function<Date(Timestamp)> date_of = local_date;

  Date today() const { return date_of(now()); }
};

}  // namespace marrowin
