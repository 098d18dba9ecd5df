// Texts joined with a separator between each two of them: places of a
// posting, skills and keywords in prompts, finding lines.
//
//   join_texts(std::vector<std::string>{"C++", "SQL"}, ", ");  // "C++, SQL"
#pragma once

#include <string>
#include <string_view>

namespace marrowin {

// `texts` is any range of strings or string views.
template <class Texts>
std::string join_texts(const Texts& texts, std::string_view separator) {
  std::string out;
  bool first = true;
  for (const auto& text : texts) {
    if (!first)
      out += separator;
    first = false;
    out += text;
  }
  return out;
}

}  // namespace marrowin
