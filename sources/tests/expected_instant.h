// Instants for the expected values of the providers' tests, written as the
// RFC 3339 text a reader checks them against: one definition for every
// fixture, since test files of one executable share it.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "core/base/time.h"

namespace marrowin {

// An instant given as UTC text, for expected postings.
inline std::optional<Timestamp> utc(std::string_view text) {
  auto parsed = parse_rfc3339(text);
  if (!parsed)
    ADD_FAILURE() << "bad test time " << text;
  return parsed ? std::optional<Timestamp>(*parsed) : std::nullopt;
}

}  // namespace marrowin
