// Checks of a followed board's text, and the reading of a saved search.
//
// A company job board is followed by its slug, which goes unchanged into
// request addresses and host names once it passes is_valid_slug. A job
// search service is followed by a saved search: keywords, then optionally
// "@" and a place ("data engineer @ Berlin").
//
//   is_valid_slug("acme-inc")                 -> success
//   split_saved_search("data engineer @ Berlin") -> {"data engineer", "Berlin"}
//   matches_keywords("Senior Data Engineer", "data SENIOR") -> true
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/base/result.h"
#include "sources/source_error.h"

namespace marrowin {

// A refused text is the invalid-board error carrying the text exactly as it
// was passed (not trimmed): "invalid board slug {}".

// 1 to 100 bytes of ASCII letters, digits, ".", "_" and "-", without ".."
// and other than a lone ".".
Result<void, SourceError> is_valid_slug(std::string_view slug);

// A slug that also names a host label of the provider's company domain, so
// it must not hold a "." (which would reach another host).
Result<void, SourceError> is_valid_subdomain_slug(std::string_view slug);

// Not blank, at most 120 characters, and no control character.
Result<void, SourceError> is_valid_search(std::string_view search);

struct SavedSearch {
  std::string_view keywords;
  std::optional<std::string_view> place;
  bool operator==(const SavedSearch&) const = default;
};

// The keywords before the first "@" and the place after it, both trimmed and
// both views into `search`; no place when nothing but white space follows.
SavedSearch split_saved_search(std::string_view search);

// Whether every keyword of `search` occurs in `text`, ignoring case (full
// Unicode lower-casing) and not necessarily as a whole word. The place is not
// tested; a search without keywords matches every text.
bool matches_keywords(std::string_view text, std::string_view search);

}  // namespace marrowin
