/*
 * Takes HTML, unescaped first if it came escaped, through tag removal, entity decoding and line
 * tidying, in that order.
 */
#include "sources/text/general_text.h"

#include "sources/text/entities.h"
#include "sources/text/markup.h"
#include "sources/text/tidy_lines.h"

namespace marrowin {

std::string general_html_to_text(std::string_view html, bool escaped) {
  std::string text;
  text.reserve(html.size());
  if (escaped) {
    std::string unescaped;
    append_decoded_entities(unescaped, html);
    strip_markup(unescaped, text);
  } else {
    strip_markup(html, text);
  }
  // Decoding after the tags are gone keeps "&lt;b&gt;" as visible text.
  return tidy_lines(decode_entities(std::move(text)));
}

}  // namespace marrowin
