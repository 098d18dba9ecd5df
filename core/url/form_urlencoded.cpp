#include "core/url/form_urlencoded.h"

#include <algorithm>

#include "core/base/utf8.h"
#include "core/url/percent_encoding.h"

namespace marrowin {
namespace {

void append_form_encoded(std::string& out, std::string_view text) {
  append_percent_encoded(out, to_well_formed_utf8(text), kFormUrlencodedSet, SpaceAs::Plus);
}

std::string form_decoded(std::string_view text) {
  std::string with_spaces(text);
  std::replace(with_spaces.begin(), with_spaces.end(), '+', ' ');
  return to_well_formed_utf8(percent_decode(with_spaces));
}

}  // namespace

std::string form_urlencoded_serialize(const std::vector<FormPair>& pairs) {
  std::string out;
  for (const FormPair& pair : pairs) {
    if (!out.empty())
      out += '&';
    append_form_encoded(out, pair.name);
    out += '=';
    append_form_encoded(out, pair.value);
  }
  return out;
}

std::vector<FormPair> form_urlencoded_parse(std::string_view text) {
  std::vector<FormPair> pairs;
  for (;;) {
    const std::size_t end = std::min(text.find('&'), text.size());
    const std::string_view piece = text.substr(0, end);
    if (!piece.empty()) {
      const std::size_t equals = std::min(piece.find('='), piece.size());
      const std::string_view value =
          equals < piece.size() ? piece.substr(equals + 1) : std::string_view{};
      pairs.push_back({form_decoded(piece.substr(0, equals)), form_decoded(value)});
    }
    if (end == text.size())
      return pairs;
    text.remove_prefix(end + 1);
  }
}

}  // namespace marrowin
