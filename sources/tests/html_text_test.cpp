// HTML descriptions to plain text: list bullets, line-breaking tags, scripts
// and styles, escaped fragments, white space and blank lines.
#include "sources/text/html_text.h"

#include <gtest/gtest.h>

namespace marrowin {
namespace {

struct Case {
  const char* html;
  const char* text;
};

TEST(HtmlToText, StructureBecomesLinesAndBullets) {
  const Case cases[] = {
      {"<p>Hello&nbsp;world</p><ul><li>One</li><li>Two</li></ul><p>Bye</p>",
       "Hello world\n\n\u2022 One\n\u2022 Two\n\nBye"},
      {"<OL><LI class=\"x\">A</LI ><li>B</li></OL>", "\u2022 A\n\u2022 B"},
      {"a<br>b<BR/>c<br />d", "a\nb\nc\nd"},
      {"<h1>Title</h1><h3>Sub</h3><section>S</section><article>A</article>",
       "Title\n\nSub\n\nS\n\nA"},
      // Cells are not separated; rows are.
      {"<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>", "ab\n\nc"},
      // Only whole tag names break: <pre>, <b> and <link> are just removed.
      {"x<pre>y</pre><b>z</b><link rel=a>w", "xyzw"},
      {"<div>A</div>\n\n\n\n<div>B</div>", "A\n\nB"},
      {"<p>A</p><p>B</p>", "A\n\nB"},
      {"A\n\nB", "A\n\nB"},
      {"A\r\n \r\n\r\nB\r\n", "A\n\nB"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(html_to_text(c.html), c.text) << c.html;
}

TEST(HtmlToText, ScriptsStylesAndBrokenTags) {
  const Case cases[] = {
      {"a<script type=\"x\">if (a<b) alert('<p>')</script>b", "ab"},
      {"a<STYLE>\np { color: red }\n</Style>b<script>1</script>c", "abc"},
      // The pattern pairs any opening with the first closing of either kind.
      {"a<script>x</style>b", "ab"},
      // Without its end tag a script is just a tag; its text stays.
      {"a<script>x", "ax"},
      {"a<script>1</script>b<script>2", "ab2"},
      // The first end tag closes: what follows it is ordinary text.
      {"<script><script>x</script>y</script>z", "yz"},
      {"<p>a</p><style>p{}</STYLE><p>b</p>", "a\n\nb"},
      {"<scripted>keep</scripted>", "keep"},
      // An unclosed "<" swallows nothing without a ">".
      {"1 < 2 and 3 > 2", "1 2"},
      {"x < y", "x < y"},
      {"<<b>>bold<</b>>", ">bold>"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(html_to_text(c.html), c.text) << c.html;
}

TEST(HtmlToText, EscapedFragmentsAndEntities) {
  const Case cases[] = {
      {"&lt;p&gt;We are &lt;b&gt;hiring&lt;/b&gt;&lt;/p&gt;", "We are hiring"},
      {"<p>We are <b>hiring</b></p>", "We are hiring"},
      // Plain text with one "&lt;" is unescaped in the entity step only.
      {"a &lt; b", "a < b"},
      {"a &lt; b &gt; c", "a c"},
      // A raw "<" anywhere means the text is real HTML: entities stay text.
      {"<p>&lt;b&gt;</p>", "<b>"},
      {"<p>Tom &amp;amp; Jerry</p>", "Tom &amp; Jerry"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(html_to_text(c.html), c.text) << c.html;
}

TEST(HtmlToText, WhiteSpaceCollapsesAndTrims) {
  const Case cases[] = {
      {"", ""},
      {"   \n \n  ", ""},
      {"\u3000\u00a0", ""},
      {"a \t\u00a0 b", "a b"},
      {"  <p>  padded  </p>  ", "padded"},
      {"a&nbsp;&nbsp;b", "a b"},
      // Other Unicode spaces inside a line stay; at its ends they go.
      {"a\u2003b\u2003", "a\u2003b"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(html_to_text(c.html), c.text) << c.html;
}

TEST(HtmlToText, IllFormedUtf8IsKeptNotFatal) {
  const Case cases[] = {
      {"<p>caf\xE9</p><li>\xFF", "caf\xE9\n\n\u2022 \xFF"},
      // A script goes whole, ill-formed bytes inside it and all.
      {"a<script>\xFF</script>b", "ab"},
      // A tag split by an ill-formed byte is no tag.
      {"<p\xFF>x", "<p\xFF>x"},
      {"\xFF&amp;\xFF&#65;",
       "\xFF&\xFF"
       "A"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(html_to_text(c.html), c.text) << c.html;
}

}  // namespace
}  // namespace marrowin
