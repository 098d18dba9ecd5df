// html_to_text's general road, for every text: one pass takes the markup
// out (markup.h), then entities are decoded (entities.h) and white space
// tidied (tidy_lines.h), each in one pass over what the one before left.
#pragma once

#include <string>
#include <string_view>

namespace marrowin {

// `escaped`: the whole HTML came entity-escaped and is decoded first.
std::string general_html_to_text(std::string_view html, bool escaped);

}  // namespace marrowin
