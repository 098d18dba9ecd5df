#include "sources/posting_parts.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>

#include "core/base/utf8.h"

namespace marrowin {

std::string with_remote_suffix(std::string_view place) {
  if (place.empty())
    return "Remote";
  return std::string(place) + std::string(kPlaceJoiner) + "Remote";
}

void dedup_adjacent(std::vector<std::string>& texts) {
  texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
}

std::string upper_case(std::string_view text) {
  std::string out;
  icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
      .toUpper(icu::Locale::getRoot())
      .toUTF8String(out);
  return out;
}

}  // namespace marrowin
