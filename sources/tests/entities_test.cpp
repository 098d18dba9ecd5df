// Entity decoding: the named entities, numeric references and the order that
// keeps a doubly escaped entity decoded once.
#include "sources/text/entities.h"

#include <gtest/gtest.h>

namespace marrowin {
namespace {

struct Case {
  const char* input;
  const char* decoded;
};

TEST(DecodeEntities, NamedAndNumericReferences) {
  const Case cases[] = {
      {"no entities here", "no entities here"},
      {"&nbsp;", " "},  // a plain space, not U+00A0
      {"&lt;b&gt; &quot;q&quot; &#39;a&#x27;", "<b> \"q\" 'a'"},
      {"&lsquo;&rsquo;&ldquo;&rdquo;&mdash;&ndash;&hellip;&bull;",
       "\u2018\u2019\u201C\u201D\u2014\u2013\u2026\u2022"},
      {"&#65;&#x42;&#x1F600;", "AB\U0001F600"},
      // Names are case-sensitive and only a lower-case x marks hexadecimal.
      {"&NBSP; &#X41; &Amp;", "&NBSP; &#X41; &Amp;"},
      // A number that names no character, or does not fit 32 bits, goes.
      {"a&#xD800;b&#x110000;c&#4294967296;d", "abcd"},
      {"&#4294967295;|&#xFFFFFFFFF;", "|"},
      // Digits other than ASCII ones match the reference but name nothing.
      {"x&#\u0663;y", "xy"},
      {"&#; &#x; &#12 &#xG;", "&#; &#x; &#12 &#xG;"},
      // "&amp;" goes last: what it uncovers stays encoded.
      {"&amp;lt;", "&lt;"},
      {"&#38;lt;", "&lt;"},
      {"Tom &amp;amp; Jerry", "Tom &amp; Jerry"},
      {"&amp;#65;", "&#65;"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(decode_entities(c.input), c.decoded) << c.input;
  EXPECT_EQ(decode_entities("&#0;"), std::string(1, '\0'));
}

}  // namespace
}  // namespace marrowin
