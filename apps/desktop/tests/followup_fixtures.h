// Fixtures of the follow-up tests: jobs put straight into a status at a
// chosen time, a calendar fixed at one instant, and a fixed local time zone.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "core/base/local_calendar.h"
#include "core/db/execute.h"
#include "core/tests/db_test_support.h"

namespace marrowin::testing {

// Stores a job of that company and moves it into the status at that time
// (RFC 3339 text, as the store keeps it); gives its id.
inline std::int64_t add_job_in_status(const DbPool& pool, const std::string& company,
                                      const std::string& status, const std::string& status_at) {
  store(pool, {posting("Engineer at " + company, "https://jobs.example/" + company, company)});
  const auto id = query_int(pool, "SELECT MAX(id) FROM job");
  auto moved =
      execute(pool, "UPDATE job SET status = ?, status_at = ? WHERE id = ?", status, status_at, id);
  EXPECT_TRUE(moved) << moved.error().message;
  return id;
}

inline LocalCalendar calendar_at(const std::string& instant) {
  const Timestamp now = *parse_rfc3339(instant);
  return LocalCalendar{.now = [now] { return now; }};
}

// Runs the test in a local zone two hours ahead of UTC all year, and puts
// the zone back afterwards.
class FixedTimeZone {
 public:
  explicit FixedTimeZone(const char* zone = "<+02>-2") {
    if (const char* previous = std::getenv("TZ"))
      previous_ = previous;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~FixedTimeZone() {
    if (previous_) {
      ::setenv("TZ", previous_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  std::optional<std::string> previous_;
};

}  // namespace marrowin::testing
