// What several board adapters build alike: the place joiner and the place
// lists made with it, and the reported totals of paged boards.
//
//   join_places({"Berlin", "Munich"})  // "Berlin · Munich"
//   with_remote_suffix("Berlin")       // "Berlin · Remote"
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/join_texts.h"
#include "core/base/utf8.h"

namespace marrowin {

// A space, U+00B7 MIDDLE DOT and a space.
inline constexpr std::string_view kPlaceJoiner = " \xC2\xB7 ";

inline std::string join_places(const std::vector<std::string>& places) {
  return join_texts(places, kPlaceJoiner);
}

// "Remote" for no place, else the place followed by " · Remote".
std::string with_remote_suffix(std::string_view place);

// Reduces every run of equal neighbours (compared exactly) to one entry.
void dedup_adjacent(std::vector<std::string>& texts);

// No value for an empty text.
inline std::optional<std::string> unless_empty(std::optional<std::string> text) {
  if (text && text->empty())
    return std::nullopt;
  return text;
}

// A board's total as the paging loop counts it: a reported total beyond
// the signed range is as good as endless.
inline std::int64_t reported_total(std::uint64_t total) {
  return static_cast<std::int64_t>(
      std::min<std::uint64_t>(total, std::numeric_limits<std::int64_t>::max()));
}

}  // namespace marrowin
