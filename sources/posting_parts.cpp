/*
 * Marks a place as remote and collapses repeated neighbours in a list; equal texts further apart
 * both stay.
 */
#include "sources/posting_parts.h"

#include <algorithm>

namespace marrowin {

std::string with_remote_suffix(std::string_view place) {
  if (place.empty())
    return "Remote";
  return std::string(place) + std::string(kPlaceJoiner) + "Remote";
}

void dedup_adjacent(std::vector<std::string>& texts) {
  texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
}

}  // namespace marrowin
