// Readers of the columns that several tables share: the pay range, the status
// word and stored time text. Stored values never fail a read here: a time that
// is not RFC 3339 and a status word outside the vocabulary read leniently.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/base/time.h"
#include "core/db/sqlite.h"
#include "core/records/job.h"

namespace marrowin {

// A salary when at least one of `salary_min` and `salary_max` is not NULL;
// then all four columns as they stand.
std::optional<Salary> salary_from_row(Row& row);

// The `status` column through the synonym table; an unknown word reads as new.
Status status_from_row(Row& row);

// None for absent text and for text that is not an RFC 3339 date-time.
std::optional<Timestamp> parse_opt_timestamp(const std::optional<std::string>& text);

// The instant of the text, or the current time when it does not parse.
Timestamp parse_timestamp_or_now(std::string_view text);

}  // namespace marrowin
