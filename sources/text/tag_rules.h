// The tag patterns of html_to_text as tests on text, for the code that
// takes markup out of a description by hand (markup.cpp, one_pass_text.cpp).
// Each test takes a tag from its "<" up to (not including) the ">" that
// would end it, and answers what the pattern, matched with "(?i)" and
// Unicode classes and never across a byte that is not UTF-8, would find.
//
//   first_fitting_pass("<LI class=x")  // Pass::ListItemStart
//   replacement(Pass::ListItemStart)   // "\n• "
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace marrowin::tag_rules {

// The tag passes in their order: "(?i)</li\s*>" goes, "(?i)<li\b[^>]*>"
// becomes a line feed and "• ", "(?i)</?(p|div|br|ul|ol|h[1-6]|tr|section|
// article)\b[^>]*>" becomes a line feed, "<[^>]+>" goes.
enum class Pass { ListItemEnd, ListItemStart, LineBreak, AnyTag };
inline constexpr std::array<Pass, 4> kPasses{Pass::ListItemEnd, Pass::ListItemStart,
                                             Pass::LineBreak, Pass::AnyTag};

std::string_view replacement(Pass pass);

// Whether the pass's pattern matches the whole tag (`tag` well-formed).
bool fits(Pass pass, std::string_view tag);

// The first pass whose pattern matches a tag alone in its segment, or none
// when the tag stays as text ("<>", or bytes that are not UTF-8).
std::optional<Pass> first_fitting_pass(std::string_view tag);
// The same for what follows the "<".
std::optional<Pass> first_fitting_pass_inside(std::string_view inside);

// The beginning of what follows a tag's "<" that settles its first fitting
// pass and whether it starts a script or style: tags with the same decisive
// part get the same answers.
std::string_view decisive_part(std::string_view inside);

// Where the pass's pattern first matches in a segment (the text between two
// ">", the second ending the match), if it does.
std::size_t match_in_segment(Pass pass, std::string_view segment);

// "(?i)<(script|style)\b" at `lt` (a "<"): where the match ends, or npos.
std::size_t script_or_style_start_end(std::string_view text, std::size_t lt);
// Whether what follows a "<" starts a script or style.
bool is_script_or_style_start(std::string_view inside);

// The end of the first "(?i)</(script|style)>" at or after `from`, or npos.
std::size_t script_or_style_end_tag_end(std::string_view text, std::size_t from);

}  // namespace marrowin::tag_rules
