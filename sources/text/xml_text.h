// The texts of named elements of an XML or RSS feed.
//
// Matching is by the literal tag name, case-sensitive, so a prefixed name
// such as "tt:department" works as it is written; an element whose name only
// starts with the tag ("positions" for "position") is not taken.
//
//   xml_tag_text("<a>1</a><a x='y'>2</a>", "a")   -> {"1", "2"}
//   xml_text("<t> <![CDATA[R&amp;D]]> </t>", "t")  -> "R&D"
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace marrowin {

// The inner text of every element named `tag`, in document order, each a
// view into `xml`.
std::vector<std::string_view> xml_tag_text(std::string_view xml, std::string_view tag);

// The inner text of the first element named `tag`, trimmed, unwrapped from a
// CDATA section and entity-decoded; empty when there is none.
std::string xml_text(std::string_view xml, std::string_view tag);

}  // namespace marrowin
