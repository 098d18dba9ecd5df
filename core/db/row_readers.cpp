/*
 * Decodes shared columns leniently, but a missing or wrongly typed column leaves a fault in the
 * Row, so callers still run its `check`.
 */
#include "core/db/row_readers.h"

#include "core/db/status_words.h"

namespace marrowin {

std::optional<Salary> salary_from_row(Row& row) {
  Salary salary{.min = row.opt_real("salary_min"),
                .max = row.opt_real("salary_max"),
                .currency = row.opt_text("salary_currency"),
                .period = row.opt_text("salary_period")};
  // Tests presence, not value: a minimum of 0 with a NULL maximum still makes a salary.
  if (!salary.min && !salary.max)
    return std::nullopt;
  return salary;
}

Status status_from_row(Row& row) {
  // A NULL status also reads as New, but `text` records a fault for it.
  return parse_status_word(row.text("status")).value_or(Status::New);
}

std::optional<Timestamp> parse_opt_timestamp(const std::optional<std::string>& text) {
  if (!text)
    return std::nullopt;
  return parse_rfc3339(*text);
}

Timestamp parse_timestamp_or_now(std::string_view text) {
  return parse_rfc3339(text).value_or(now_utc());
}

}  // namespace marrowin
