#include "sources/text/tag_rules.h"

#include "core/base/utf8.h"
#include "sources/text/byte_scan.h"
#include "sources/text/pattern_classes.h"

namespace marrowin::tag_rules {
namespace {

constexpr std::size_t npos = std::string_view::npos;
constexpr std::string_view kBulletLine = "\n\u2022 ";
// U+017F LATIN SMALL LETTER LONG S, which case-insensitive matching takes
// for an "s".
constexpr std::string_view kLongS = "\xC5\xBF";
constexpr std::array<std::string_view, 2> kScriptAndStyle{"script", "style"};

// The bytes that `name` (lower-case ASCII letters) takes at `at`, compared
// as the patterns' "(?i)" compares; 0 when it is not there.
std::size_t name_length_at(std::string_view text, std::size_t at, std::string_view name) {
  std::size_t i = at;
  for (const char letter : name) {
    if (i < text.size() && (text[i] == letter || text[i] == letter - ('a' - 'A'))) {
      ++i;
    } else if (letter == 's' && text.substr(i).starts_with(kLongS)) {
      i += kLongS.size();
    } else {
      return 0;
    }
  }
  return i - at;
}

bool is_ascii_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// "\b" after a word character: the text ends, or the next character is no
// word character, or the next byte is not UTF-8 (no match reaches past it).
bool word_ends_at(std::string_view text, std::size_t at) {
  if (at >= text.size())
    return true;
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x80)
    return !is_ascii_word_char(byte);
  const Utf8Char c = utf8_char_at(text, at);
  return c.code_point == kNotAScalar || !is_word_char(c.code_point);
}

bool is_well_formed(std::string_view text) {
  using namespace byte_scan;
  std::size_t at = 0;
  // Tags are ASCII as a rule: a word at a time while they are.
  while (at + sizeof(Word) <= text.size() && non_ascii(load(text.data() + at)) == 0)
    at += sizeof(Word);
  while (at < text.size()) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    const Utf8Char c = utf8_char_at(text, at);
    if (c.code_point == kNotAScalar)
      return false;
    at += c.length;
  }
  return true;
}

// Where the text after its last byte that is not UTF-8 begins (0 when all
// of it is UTF-8): a pattern can match only from there on.
std::size_t after_last_ill_formed(std::string_view text) {
  std::size_t after = 0;
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Char c = utf8_char_at(text, at);
    at += c.length;
    if (c.code_point == kNotAScalar)
      after = at;
  }
  return after;
}

// Each predicate takes what follows a tag's "<" up to (not including) the
// ">" that would end it.

// "(?i)</li\s*>"
bool is_list_item_end(std::string_view inside) {
  if (!inside.starts_with('/') || name_length_at(inside, 1, "li") == 0)
    return false;
  for (std::size_t at = 3; at < inside.size();) {
    const Utf8Char c = utf8_char_at(inside, at);
    if (c.code_point == kNotAScalar || !is_pattern_space(c.code_point))
      return false;
    at += c.length;
  }
  return true;
}

// "(?i)<li\b[^>]*>"
bool is_list_item_start(std::string_view inside) {
  return name_length_at(inside, 0, "li") != 0 && word_ends_at(inside, 2);
}

// The length of a line-breaking name at `at`, or 0: "(?i)(p|div|br|ul|ol|
// h[1-6]|tr|section|article)"; no two of the names share their first letter.
std::size_t line_break_name_at(std::string_view text, std::size_t at) {
  if (at >= text.size())
    return 0;
  switch (text[at] | 0x20) {
    case 'p':
      return 1;
    case 'd':
      return name_length_at(text, at, "div");
    case 'b':
      return name_length_at(text, at, "br");
    case 'u':
      return name_length_at(text, at, "ul");
    case 'o':
      return name_length_at(text, at, "ol");
    case 't':
      return name_length_at(text, at, "tr");
    case 'a':
      return name_length_at(text, at, "article");
    case 'h':
      return at + 1 < text.size() && text[at + 1] >= '1' && text[at + 1] <= '6' ? 2 : 0;
    default:  // "s", "S" or the long s
      return name_length_at(text, at, "section");
  }
}

// "(?i)</?(p|div|br|ul|ol|h[1-6]|tr|section|article)\b[^>]*>"
bool is_line_break(std::string_view inside) {
  const std::size_t at = inside.starts_with('/') ? 1 : 0;
  const std::size_t length = line_break_name_at(inside, at);
  return length != 0 && word_ends_at(inside, at + length);
}

bool fits_inside(Pass pass, std::string_view inside) {
  switch (pass) {
    case Pass::ListItemEnd:
      return is_list_item_end(inside);
    case Pass::ListItemStart:
      return is_list_item_start(inside);
    case Pass::LineBreak:
      return is_line_break(inside);
    case Pass::AnyTag:
      return !inside.empty();  // "<>" is no tag
  }
  return false;
}

// "(?i)(script|style)\b" at the start of `inside`: its length, or 0.
std::size_t script_or_style_name(std::string_view inside) {
  // Both names start with an "s", or the long s.
  if (inside.empty() || ((inside[0] | 0x20) != 's' && inside[0] != kLongS[0]))
    return 0;
  for (const std::string_view name : kScriptAndStyle) {
    const std::size_t length = name_length_at(inside, 0, name);
    if (length != 0)
      return word_ends_at(inside, length) ? length : 0;
  }
  return 0;
}

// The passes in order, for a tag whose name holds a long s.
Pass first_fitting_pass_one_by_one(std::string_view inside) {
  for (const Pass pass : kPasses) {
    if (fits_inside(pass, inside))
      return pass;
  }
  return Pass::AnyTag;
}

}  // namespace

std::string_view replacement(Pass pass) {
  switch (pass) {
    case Pass::ListItemStart:
      return kBulletLine;
    case Pass::LineBreak:
      return "\n";
    case Pass::ListItemEnd:
    case Pass::AnyTag:
      return "";
  }
  return "";
}

bool fits(Pass pass, std::string_view tag) {
  return tag.starts_with('<') && fits_inside(pass, tag.substr(1));
}

std::optional<Pass> first_fitting_pass(std::string_view tag) {
  if (!tag.starts_with('<'))
    return std::nullopt;
  return first_fitting_pass_inside(tag.substr(1));
}

std::optional<Pass> first_fitting_pass_inside(std::string_view inside) {
  if (inside.empty() || !is_well_formed(inside))
    return std::nullopt;
  const bool end_tag = inside.front() == '/';
  const std::size_t at = end_tag ? 1 : 0;
  // The name's ASCII letters, folded to lower case; no name of the
  // patterns is longer.
  char letters[8];
  std::size_t length = 0;
  while (length < sizeof letters && at + length < inside.size() &&
         is_ascii_letter(inside[at + length])) {
    letters[length] = static_cast<char>(inside[at + length] | 0x20);
    ++length;
  }
  if (at + length < inside.size() && inside[at + length] == kLongS[0])
    return first_fitting_pass_one_by_one(inside);
  const std::string_view name(letters, length);
  std::size_t end = at + length;
  switch (length) {
    case 1:
      if (name == "h") {
        if (end >= inside.size() || inside[end] < '1' || inside[end] > '6')
          return Pass::AnyTag;
        ++end;
      } else if (name != "p") {
        return Pass::AnyTag;
      }
      break;
    case 2:
      if (name == "li") {
        if (end_tag)
          return is_list_item_end(inside) ? Pass::ListItemEnd : Pass::AnyTag;
        return word_ends_at(inside, end) ? Pass::ListItemStart : Pass::AnyTag;
      }
      if (name != "br" && name != "ul" && name != "ol" && name != "tr")
        return Pass::AnyTag;
      break;
    case 3:
      if (name != "div")
        return Pass::AnyTag;
      break;
    case 7:
      if (name != "section" && name != "article")
        return Pass::AnyTag;
      break;
    default:
      return Pass::AnyTag;
  }
  return word_ends_at(inside, end) ? Pass::LineBreak : Pass::AnyTag;
}

std::string_view decisive_part(std::string_view inside) {
  using namespace byte_scan;
  constexpr std::size_t kPart = 2 * sizeof(Word);
  // A name and the character after it fit in the part; an end tag may be
  // a list item's, where every character counts.
  if (inside.size() <= kPart || inside.starts_with('/'))
    return inside;
  const bool ascii_part = non_ascii(load(inside.data()) | load(inside.data() + sizeof(Word))) == 0;
  return ascii_part && is_well_formed(inside) ? inside.substr(0, kPart) : inside;
}

std::size_t match_in_segment(Pass pass, std::string_view segment) {
  if (pass == Pass::ListItemEnd) {
    const std::size_t at = segment.rfind('<');
    return at != npos && is_list_item_end(segment.substr(at + 1)) ? at : npos;
  }
  for (std::size_t at = segment.find('<', after_last_ill_formed(segment)); at != npos;
       at = segment.find('<', at + 1)) {
    if (fits(pass, segment.substr(at)))
      return at;
  }
  return npos;
}

bool is_script_or_style_start(std::string_view inside) {
  return script_or_style_name(inside) != 0;
}

std::size_t script_or_style_start_end(std::string_view text, std::size_t lt) {
  const std::size_t length = script_or_style_name(text.substr(lt + 1));
  return length != 0 ? lt + 1 + length : npos;
}

std::size_t script_or_style_end_tag_end(std::string_view text, std::size_t from) {
  for (std::size_t lt = text.find("</", from); lt != npos; lt = text.find("</", lt + 1)) {
    for (const std::string_view name : kScriptAndStyle) {
      const std::size_t length = name_length_at(text, lt + 2, name);
      const std::size_t gt = lt + 2 + length;
      if (length != 0 && gt < text.size() && text[gt] == '>')
        return gt + 1;
    }
  }
  return npos;
}

}  // namespace marrowin::tag_rules
