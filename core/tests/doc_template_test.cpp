// The document design: read strictly as an argument, read leniently from the
// stored column.
#include "core/records/doc_template.h"

#include <gtest/gtest.h>

#include "core/tests/record_outcome.h"

namespace marrowin {
namespace {

using test::args_outcome;
using test::Case;

TEST(TemplateArgument, NamesOrSingleKeyObjects) {
  const Case cases[] = {
      {R"({"template":"modern"})", R"(ok: "modern")"},
      {R"({"template":{"clean":null}})", R"(ok: "clean")"},
      {R"({"template":"Modern"})",
       "invalid args `template` for command `letter_render`: unknown variant `Modern`, expected "
       "`clean` or `modern`"},
      {R"({"template":{"modern":0}})",
       "invalid args `template` for command `letter_render`: invalid type: integer `0`, expected "
       "unit"},
      {R"({"template":null})",
       "invalid args `template` for command `letter_render`: invalid type: null, expected string "
       "or map"},
      {R"({})",
       "invalid args `template` for command `letter_render`: command letter_render missing "
       "required key template"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(args_outcome<Template>(c.input, "template", "letter_render"), c.outcome) << c.input;
  }
}

TEST(TemplateStoredText, OnlyExactlyModernIsModern) {
  const struct {
    std::string_view stored;
    Template read;
  } cases[] = {
      {"modern", Template::Modern}, {"clean", Template::Clean},   {"Modern", Template::Clean},
      {"", Template::Clean},        {" modern", Template::Clean}, {"modern ", Template::Clean},
      {"MODERN", Template::Clean},  {"fancy", Template::Clean},
  };
  for (const auto& c : cases)
    EXPECT_EQ(template_from_stored(c.stored), c.read) << c.stored;
  for (Template t : {Template::Clean, Template::Modern}) {
    EXPECT_EQ(template_from_stored(enum_name(t)), t);
  }
}

}  // namespace
}  // namespace marrowin
