// The date readers: every instant they give lies in the years 0001 to 9999
// and reads back as written; a day reads back as written.
#include "core/base/time.h"
#include "fuzz/fuzz_check.h"
#include "sources/text/posted_date.h"
#include "sources/workday.h"

namespace {

using marrowin::fuzz::check;

void check_reads_back(std::optional<marrowin::Timestamp> instant) {
  using namespace marrowin;
  if (!instant)
    return;
  check(within_calendar_range(*instant).has_value(), "an instant lies in the years 0001 to 9999");
  check(parse_rfc3339(format_time_offset(*instant)) == instant,
        "an instant written with +00:00 reads back");
  check(parse_rfc3339(format_time_z(*instant)) == instant, "an instant written with Z reads back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace marrowin;
  const std::string_view text = fuzz::as_text(data, size);
  check_reads_back(parse_rfc3339(text));
  check_reads_back(parse_posted_date(text));
  const Timestamp now = *parse_rfc3339("2024-05-10T13:45:00Z");
  check_reads_back(workday_posted_at(std::string(text), now));
  if (const auto day = parse_date(text))
    check(format_date(*day) == text, "a day reads back as written");
  return 0;
}
