#include "sources/board_text.h"

#include <algorithm>

#include "core/base/ascii.h"
#include "core/base/unicode.h"
#include "core/base/utf8.h"

namespace marrowin {
namespace {

constexpr std::size_t kMaxSlugBytes = 100;
constexpr std::size_t kMaxSearchChars = 120;

bool is_slug_char(char c) {
  return is_ascii_alphanumeric(c) || c == '.' || c == '_' || c == '-';
}

// C0 controls, DEL and C1 controls.
bool is_control(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool has_control_char(std::string_view text) {
  for (std::size_t offset = 0; offset < text.size();) {
    const Utf8Char c = utf8_char_at(text, offset);
    if (is_control(c.code_point))
      return true;
    offset += c.length;
  }
  return false;
}

}  // namespace

Result<void, SourceError> is_valid_slug(std::string_view slug) {
  const bool valid = !slug.empty() && slug.size() <= kMaxSlugBytes &&
                     std::all_of(slug.begin(), slug.end(), is_slug_char) &&
                     slug.find("..") == std::string_view::npos &&
                     // A lone "." would be a dot segment in the request path,
                     // which address normalisation removes: the request would
                     // reach another resource of the provider.
                     slug != ".";
  if (!valid)
    return Err{SourceError::invalid_board(std::string(slug))};
  return {};
}

Result<void, SourceError> is_valid_subdomain_slug(std::string_view slug) {
  TRY(is_valid_slug(slug));
  if (slug.find('.') != std::string_view::npos)
    return Err{SourceError::invalid_board(std::string(slug))};
  return {};
}

Result<void, SourceError> is_valid_search(std::string_view search) {
  const bool valid = !trim_white_space(search).empty() &&
                     utf8_char_count(search) <= kMaxSearchChars && !has_control_char(search);
  if (!valid)
    return Err{SourceError::invalid_board(std::string(search))};
  return {};
}

SavedSearch split_saved_search(std::string_view search) {
  const std::size_t at = search.find('@');
  if (at == std::string_view::npos)
    return {trim_white_space(search), std::nullopt};
  const std::string_view place = trim_white_space(search.substr(at + 1));
  return {trim_white_space(search.substr(0, at)),
          place.empty() ? std::nullopt : std::optional(place)};
}

bool matches_keywords(std::string_view text, std::string_view search) {
  const auto words = split_white_space(split_saved_search(search).keywords);
  if (words.empty())
    return true;
  const std::string haystack = full_lowercase(text);
  return std::all_of(words.begin(), words.end(), [&](std::string_view word) {
    return haystack.find(full_lowercase(word)) != std::string::npos;
  });
}

}  // namespace marrowin
