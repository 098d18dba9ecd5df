#include "core/base/local_calendar.h"

#include <ctime>

namespace marrowin {

Date local_date(Timestamp t) {
  const std::time_t clock = static_cast<std::time_t>(t.whole_seconds().time_since_epoch().count());
  std::tm local{};
  // An instant the C library cannot place (far outside its years) falls
  // back to its UTC day rather than to a made-up one.
  if (localtime_r(&clock, &local) == nullptr)
    return utc_date(t);
  return Date{std::chrono::year{local.tm_year + 1900},
              std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
              std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

}  // namespace marrowin
