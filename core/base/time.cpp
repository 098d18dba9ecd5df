#include "core/base/time.h"

#include <cstdio>

namespace marrowin {
namespace {

// Appends ".fff", ".ffffff" or ".fffffffff": the fewest of those groups that
// hold the fraction exactly, nothing when there is none.
void append_fraction(std::string& out, std::int64_t nanos) {
  if (nanos == 0) return;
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

std::string format_time_z(Timestamp t) { return format_time(t, "Z"); }

std::string format_time_offset(Timestamp t) { return format_time(t, "+00:00"); }

std::string format_date(Date d) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(d.year()),
                static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
  return text;
}

}  // namespace marrowin
