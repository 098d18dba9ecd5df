// html_to_text's road for descriptions of the usual shape, in one pass: the
// markup, the entities and the white space are dealt with as they come and
// the text is written once. The usual shape is what boards send: tags that
// close before the next one opens, named entities, UTF-8 text with spaces,
// tabs, line ends and no-break spaces. At anything else (a script or style,
// a "<" inside a tag or one never closed, a byte that is not UTF-8, a
// numeric reference that the rules would meet in changed form, an entity
// cut by a tag, U+180E) it gives up and answers nothing, and html_to_text
// takes the general road, which handles every text.
//
//   one_pass_html_to_text("<p>Hello&nbsp;world</p>", false)  // "Hello world"
//   one_pass_html_to_text("&lt;p&gt;Hi&lt;/p&gt;", true)      // "Hi"
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace marrowin {

// `escaped`: the whole HTML came entity-escaped (it holds "&lt;" and no
// "<"), so that its entities are decoded twice, before and after the markup.
std::optional<std::string> one_pass_html_to_text(std::string_view html, bool escaped);

}  // namespace marrowin
