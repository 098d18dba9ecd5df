// html_to_text and decode_entities against their earlier implementation,
// kept here as the reference: one regular-expression pass per rule, in the
// rules' order. They must give the same bytes for real-looking postings
// (well-formed and rough, plain and entity-escaped), for the awkward cases
// below, and for a soup of the pieces where the rules meet; html_to_text's
// two roads are each held to the reference, the one-pass road wherever it
// answers.
#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/pattern.h"
#include "core/base/utf8.h"
#include "sources/testing/sample_postings.h"
#include "sources/text/enclosed.h"
#include "sources/text/entities.h"
#include "sources/text/general_text.h"
#include "sources/text/html_text.h"
#include "sources/text/one_pass_text.h"

namespace marrowin {
namespace {

namespace reference {

// One replacement rule: an entity exactly as it is spelt in the source, case included, and the
// UTF-8 text that takes its place.
struct NamedEntity {
  std::string_view name;
  std::string_view text;
};

// Applied from top to bottom, each rule over the whole text. "&amp;" is absent because
// decode_entities must run it after every other rule: decoded earlier, the "&amp;lt;" of a text
// that shows "&lt;" would go on to become "<".
constexpr std::array<NamedEntity, 14> kNamedEntities{{
    {"&nbsp;", " "},
    {"&lt;", "<"},
    {"&gt;", ">"},
    {"&quot;", "\""},
    {"&#39;", "'"},
    {"&#x27;", "'"},
    {"&rsquo;", "\u2019"},
    {"&lsquo;", "\u2018"},
    {"&ldquo;", "\u201C"},
    {"&rdquo;", "\u201D"},
    {"&mdash;", "\u2014"},
    {"&ndash;", "\u2013"},
    {"&hellip;", "\u2026"},
    {"&bull;", "\u2022"},
}};

// Works in one pass from left to right and never looks again at what it has put in, so "&amp;amp;"
// becomes "&amp;" and not "&". The text to find must not be empty: an empty one would match at the
// same place for ever.
std::string replace_literal(std::string text, std::string_view from, std::string_view to) {
  std::size_t found = text.find(from);
  if (found == std::string::npos)
    return text;
  std::string out;
  std::size_t copied = 0;
  for (; found != std::string::npos; found = text.find(from, copied)) {
    out.append(text, copied, found - copied);
    out += to;
    copied = found + from.size();
  }
  out.append(text, copied);
  return out;
}

// Takes what the pattern captured between "&#" and ";", so at least one digit is there and front()
// has something to read. "x41" is read in base 16 and gives 65, "65" in base 10 gives the same.
std::optional<std::uint32_t> reference_number(std::string_view digits) {
  int base = 10;
  if (digits.front() == 'x') {
    base = 16;
    digits.remove_prefix(1);
  }
  std::uint32_t value = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  // A number too large for 32 bits is reported as an error. The check on the end matters when the
  // pattern's \d admits a digit outside ASCII: from_chars stops in front of it, and "1" followed
  // by an Arabic three must not pass for 1.
  if (error != std::errc{} || end != digits.data() + digits.size())
    return std::nullopt;
  return value;
}

// Leaves out the surrogates, 0xD800 to 0xDFFF, and whatever lies above 0x10FFFF, since UTF-8 has
// no form for either.
bool is_scalar_value(std::uint32_t value) {
  return value <= 0xD7FF || (value >= 0xE000 && value <= 0x10FFFF);
}

std::string decode_entities(std::string text) {
  if (text.find('&') == std::string::npos)
    return text;
  for (const auto& entity : kNamedEntities)
    text = replace_literal(std::move(text), entity.name, entity.text);
  // Numbers are decoded after the names and before "&amp;", so a number can complete an entity for
  // the last step: "&#38;amp;" becomes "&amp;" here and "&" below.
  text = constant_pattern<"&#(x[0-9a-fA-F]+|\\d+);">().replace_all(
      std::move(text), [](const Pattern::Match& match) {
        std::string character;
        const auto value = reference_number(match.group(1));
        // A reference to no valid character is replaced by nothing, and its neighbours close up:
        // "&am&#xD800;p;" turns into "&amp;", which the last step decodes to "&".
        if (value && is_scalar_value(*value))
          append_utf8(character, *value);
        return character;
      });
  return replace_literal(std::move(text), "&amp;", "&");
}

// Trims each line and joins the lines with "\n" again. A line end at the very end opens no further
// line, so "a\n" gives "a", while empty lines in the middle or at the start are kept.
std::string trim_lines(std::string_view text) {
  std::string out;
  std::size_t line_start = 0;
  bool first = true;
  while (line_start < text.size()) {
    std::size_t line_end = text.find('\n', line_start);
    const std::size_t next = line_end == std::string_view::npos ? text.size() : line_end + 1;
    if (line_end == std::string_view::npos)
      line_end = text.size();
    std::string_view line = text.substr(line_start, line_end - line_start);
    // The two positions are equal only for a last line without "\n"; a "\r" there is not part of a
    // line end and is left to trim_white_space.
    if (next != line_end && !line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    // A flag is needed, as an empty output does not mean the first line: "\n\nb" must keep both of
    // its leading line ends.
    if (!first)
      out += '\n';
    first = false;
    out += trim_white_space(line);
    line_start = next;
  }
  return out;
}

// Copies the stretches between the elements, which works only if for_each_enclosed reports them
// from left to right without overlap. Opening and closing tags are separate patterns, so "<style>"
// may be ended by "</script>".
std::string remove_scripts_and_styles(std::string text) {
  std::string out;
  std::size_t copied = 0;
  bool removed = false;
  for_each_enclosed(text, constant_pattern<"(?i)<(script|style)\\b">(),
                    constant_pattern<"(?i)</(script|style)>">(), [&](const Enclosed& element) {
                      out.append(text, copied, element.begin - copied);
                      copied = element.end;
                      removed = true;
                    });
  if (!removed)
    return text;
  out.append(text, copied);
  return out;
}

std::string html_to_text(std::string_view html) {
  if (trim_white_space(html).empty())
    return {};
  // Markup counts as escaped only if there is an "&lt;" and no "<" at all. It is then decoded
  // first, so that the tag rules see real tags, and decoded once more below like any other text.
  const bool escaped =
      html.find("&lt;") != std::string_view::npos && html.find('<') == std::string_view::npos;
  std::string text = escaped ? decode_entities(std::string(html)) : std::string(html);
  // Must come before the tag rules, which would strip the script tags and leave the code between
  // them as text.
  text = remove_scripts_and_styles(std::move(text));
  // Each pass sees what the one before has joined: in "<p</li>re>z" this one makes "<pre>", which
  // the pass for all other tags then removes.
  text = constant_pattern<"(?i)</li\\s*>">().replace_all(std::move(text), "");
  text = constant_pattern<"(?i)<li\\b[^>]*>">().replace_all(std::move(text), "\n\u2022 ");
  // Opening and closing tags both give a line end, so "</p><p>" leaves a blank line. The \b keeps
  // "<pre>" from being taken for "<p>".
  text =
      constant_pattern<"(?i)</?(p|div|br|ul|ol|h[1-6]|tr|section|article)\\b[^>]*>">().replace_all(
          std::move(text), "\n");
  text = constant_pattern<"<[^>]+>">().replace_all(std::move(text), "");
  text = decode_entities(std::move(text));
  // Runs after decoding, to catch spaces that were written as entities, and leaves "\n" alone.
  text = constant_pattern<"[ \\t\\x{a0}]+">().replace_all(std::move(text), " ");
  text = trim_lines(text);
  // Three or more line ends shrink to two; exactly two, as in "a\n\nb", do not match.
  text = constant_pattern<"\\n[ \\t]*\\n(\\s*\\n)+">().replace_all(std::move(text), "\n\n");
  return std::string(trim_white_space(text));
}

}  // namespace reference

// The input with every byte outside printable ASCII written as \xNN, for
// failure messages.
std::string shown(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    // Without the cast a byte from 0x80 up could be negative and index outside kHex.
    const auto byte = static_cast<unsigned char>(c);
    // The backslash is written as \x5C, so that a "\x" in the message cannot be mistaken for
    // input.
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      out += c;
    } else {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out;
}

// A failed assertion leaves only this helper: the remaining checks for this input are skipped, and
// the caller goes on with the next input.
void expect_same(std::string_view html) {
  const std::string expected = reference::html_to_text(html);
  ASSERT_EQ(html_to_text(html), expected) << shown(html);
  // The roads start where html_to_text has ruled out a blank text.
  if (!trim_white_space(html).empty()) {
    const bool escaped =
        html.find("&lt;") != std::string_view::npos && html.find('<') == std::string_view::npos;
    ASSERT_EQ(general_html_to_text(html, escaped), expected) << shown(html);
    if (const auto one_pass = one_pass_html_to_text(html, escaped)) {
      ASSERT_EQ(*one_pass, expected) << shown(html);
    }
  }
  // Decoding is compared on the raw input too, blank or not, where no tag rule can hide a
  // difference.
  ASSERT_EQ(decode_entities(std::string(html)), reference::decode_entities(std::string(html)))
      << shown(html);
}

TEST(HtmlToTextAgainstReference, RealLookingPostings) {
  for (std::uint64_t seed = 0; seed < 150; ++seed) {
    // The size asked for grows from 800 to 6760 with the seed.
    for (const std::string& html : {testing::sample_posting_html(seed, 800 + 40 * seed),
                                    testing::rough_posting_html(seed, 800 + 40 * seed)}) {
      expect_same(html);
      expect_same(testing::escape_html(html));
    }
  }
}

TEST(HtmlToTextAgainstReference, AwkwardCases) {
  // Some literals are split because a hex escape takes in every hex digit after it: "\xBF"
  // followed directly by "c" would be one escape. The cases are C strings, so none can hold a zero
  // byte.
  const char* const cases[] = {
      // Tags that later passes find only once earlier ones have run.
      "<<script>x</script>p>a",
      "<a <p> b>c",
      "<</li>p>x",
      "<li</li>x>y",
      "<p</li>re>z",
      "<p<li>>q",
      "<a </li> </li> b>c",
      "<b <script>x</script> c>d",
      "<<li>>e",
      "x</li\n\t>y",
      "<li\xC2</li>\xA0>z",
      "<b\xC2<i>\xA0>z",
      "\xC3<script></script>\xA9<p>",
      // Names by case folding, boundaries and bytes that are not UTF-8.
      "<\xC5\xBF"
      "cript>x</SCRIPT>y",
      "<P>a</\xC5\xBF"
      "ection>b",
      "<script\xFFx</script>z",
      "<li\xE2\x80\x83>w",
      "<h1x>a<h6 >b<H3>c<h0>d",
      "<br\xC3\xA9>e",
      "<li_x>f",
      "<li-x>g",
      "<ul\x01>h",
      "<p\xF0\x9D\x90\x80>i",
      // Scripts that never end, end twice or end with the other kind.
      "a<script>b",
      "<style>a</script>b<script>c",
      "<script>a</script>b</script>c",
      "<script><style>x</style>y</script>z",
      "<SCRIPT\n>x</script\n>y",
      // Entities made, unmade and remade.
      "&#38;amp;",
      "&&#xD800;amp;",
      "&am&#xD800;p;",
      "&#38;&#97;mp;",
      "&amp;amp;amp;",
      "&#\xD9\xA3;x",
      "&#1\xD9\xA3;x",
      "&#x;&#;&#x1F600;",
      "&#0000000065;",
      "&#x0041;",
      "\xC2&#xD800;\xA0x",
      "a&nbsp;&nbsp;b",
      "&am<b></b>p;",
      "&#<i></i>65;",
      "&lt;script&gt;x&lt;/script&gt;y",
      "&lt;p&gt;&amp;lt;b&amp;gt;&lt;/p&gt;",
      // Blank lines, line ends and spaces the patterns treat differently.
      "a\n\n\xE1\xA0\x8E\nb",
      "a\n\xE1\xA0\x8E\n\nb",
      "a\n\n\xE1\xA0\x8E\n",
      "\n\n\n\xE1\xA0\x8E\n\nb",
      "\xE1\xA0\x8E\n\n\n",
      "a\n\n \xE1\xA0\x8E \xE1\xA0\x8E\n\nb",
      "a\r\rb\r\n",
      "a\v\n\f\nb",
      "a\xE2\x80\xA8\n\nb",
      "\xC2\x85\n\nx\xC2\x85",
      "a \t\xC2\xA0 \xE2\x80\x83 b",
      "a\xC2\n\xA0"
      "b",
      "\xE2<br>\x80\xA8",
      "x<p>\n<p> <p>\ny",
  };
  for (const char* html : cases)
    expect_same(html);
}

// SplitMix64, for a soup that is the same on every platform.
std::uint64_t next_random(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

TEST(HtmlToTextAgainstReference, SoupOfThePiecesWhereTheRulesMeet) {
  // Many pieces mean something only when joined: "&#x" and "41;" make an "A", "\xC2" and "\xA0" a
  // no-break space. The size must match the list, or the surplus entries would be empty pieces.
  constexpr std::array<std::string_view, 56> kPieces{
      "<",
      ">",
      "</",
      "/",
      "li",
      "LI",
      "p",
      "br",
      "h2",
      "div",
      "script",
      "style",
      "\xC5\xBF",
      "x",
      " ",
      "\t",
      "\n",
      "\r",
      "\n\n\n",
      "&",
      "#",
      "amp;",
      "&amp;",
      "&lt;",
      "&gt;",
      "&#38;",
      "&#x",
      "41;",
      ";",
      "&nbsp;",
      "\xC2",
      "\xA0",
      "\xE2\x80",
      "\xA8",
      "\xFF",
      "\xE1\xA0\x8E",
      "\u00a0",
      "\u2022",
      "é",
      "<li>",
      "</li>",
      "<p>",
      "<script>",
      "</style>",
      "_",
      "\xD9\xA3",
      "word",
      "<b>",
      "</b>",
      "<br/>",
      "&#160;",
      "&#10;",
      "&rsquo;",
      "\u2003",
      "<a href=\"a?b=1&amp;c\">",
      "</a>",
  };
  // The fixed start makes a failure repeatable. Adding or removing a piece changes the whole soup,
  // since pieces are picked modulo their number.
  std::uint64_t state = 23;
  for (int i = 0; i < 20000; ++i) {
    std::string html;
    const std::size_t length = 1 + next_random(state) % 24;
    for (std::size_t j = 0; j < length; ++j)
      html += kPieces[next_random(state) % kPieces.size()];
    expect_same(html);
    expect_same(testing::escape_html(html));
  }
}

}  // namespace
}  // namespace marrowin
