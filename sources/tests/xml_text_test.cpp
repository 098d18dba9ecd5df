// Element texts of XML and RSS feeds: literal tag names, whole-name matching,
// CDATA sections and entities.
#include "sources/text/xml_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marrowin {
namespace {

using Texts = std::vector<std::string>;

Texts tag_texts(std::string_view xml, std::string_view tag) {
  const auto views = xml_tag_text(xml, tag);
  return Texts(views.begin(), views.end());
}

TEST(XmlTagText, MatchesWholeLiteralNamesInOrder) {
  const std::string feed =
      "<positions><position><id>1</id></position>\n"
      "<position lang=\"en\">\n<id>2</id>\n</position></positions>";
  EXPECT_EQ(tag_texts(feed, "position"), (Texts{"<id>1</id>", "\n<id>2</id>\n"}));
  EXPECT_EQ(tag_texts(feed, "id"), (Texts{"1", "2"}));
  EXPECT_EQ(tag_texts(feed, "Position"), Texts{});

  struct Case {
    const char* xml;
    const char* tag;
    Texts texts;
  };
  const Case cases[] = {
      {"<tt:department>Sales</tt:department>", "tt:department", {"Sales"}},
      // Characters that mean something in a pattern are taken literally.
      {"<a.b>1</a.b><axb>2</axb>", "a.b", {"1"}},
      {"<a:b-c>1</a:b-c>", "a:b-c", {"1"}},
      // The name must be followed by a word boundary, which a name ending
      // in a character other than a word character never meets.
      {"<c++>1</c++>", "c++", {}},
      // A name that goes on with a word character is another element; one
      // that goes on with "-" still matches, as the boundary allows.
      {"<name-x>1</name-x><names>2</names>", "name", {}},
      {"<name-x>1</name><names>2</names>", "name", {"1"}},
      {"<title/><title>t</title>", "title", {"<title>t"}},
      {"<a>1</A>", "a", {}},
      {"<a>unclosed", "a", {}},
      // Each element ends at the first end tag after it.
      {"<a>1<a>2</a>3</a>", "a", {"1<a>2"}},
      {"<a>1</a><a>2", "a", {"1"}},
      {"<a>\xff</a>", "a", {"\xff"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tag_texts(c.xml, c.tag), c.texts) << c.xml;
}

TEST(XmlText, TrimsUnwrapsCdataAndDecodes) {
  struct Case {
    const char* xml;
    const char* text;
  };
  const Case cases[] = {
      {"<d> <![CDATA[R&amp;D <b>lead</b>]]> </d>", "R&D <b>lead</b>"},
      {"<d>\n  Caf&#233; &amp; more \n</d><d>second</d>", "Caf\u00e9 & more"},
      {"<d><![CDATA[ padded ]]></d>", "padded"},
      {"<d><![CDATA[]]></d>", ""},
      // Shorter than a CDATA section's two marks: left as it is.
      {"<d><![CDATA[]]</d>", "<![CDATA[]]"},
      {"<d>&lt;![CDATA[x]]&gt;</d>", "<![CDATA[x]]>"},
      {"<other>x</other>", ""},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(xml_text(c.xml, "d"), c.text) << c.xml;
}

}  // namespace
}  // namespace marrowin
