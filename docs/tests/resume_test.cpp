#include "docs/resume.h"

#include <gtest/gtest.h>

namespace marrowin {
namespace {

TEST(CleanContact, DisplayFormOfLinks) {
  struct Case {
    std::string link;
    std::optional<std::string> shown;
  };
  const Case cases[] = {
      {"  https://github.com/ada/  ", "github.com/ada"},
      {"https://https://x.dev", "x.dev"},
      {"http://https://x.dev", "https://x.dev"},  // only the outer scheme goes
      {"HTTPS://x.dev", "HTTPS://x.dev"},         // prefixes match case-sensitively
      {"www.x.dev/a?b=c///", "www.x.dev/a?b=c"},
      {"https:///", std::nullopt},
      {"https://", std::nullopt},
      {"\u00a0 \t", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(clean_contact(c.link), c.shown) << c.link;
}

TEST(LanguageLines, LevelInParenthesesWhenNotBlank) {
  const std::vector<Language> languages{
      {"German", "C1"}, {"French", "   "}, {"", "B2"}, {"Danish", " A2 "}};
  EXPECT_EQ(language_lines(languages),
            (std::vector<std::string>{"German (C1)", "French", " (B2)", "Danish ( A2 )"}));
}

TEST(BaseResume, ContactOrderAndTrimming) {
  Profile profile;
  profile.name = " Ada ";
  profile.headline = " Engineer ";
  profile.summary = " Builds. ";
  profile.email = "  ada@example.com ";
  profile.location = "Berlin\n";
  profile.links = {"https://", "https://ada.dev/", " linkedin.com/in/ada "};
  const ResumeDoc doc = base_resume(profile);
  EXPECT_EQ(doc.contact, (std::vector<std::string>{"ada@example.com", "Berlin", "ada.dev",
                                                   "linkedin.com/in/ada"}));
  EXPECT_EQ(doc.name, " Ada ");
  EXPECT_EQ(doc.headline, " Engineer ");
  EXPECT_EQ(doc.summary, " Builds. ");
}

TEST(BaseResume, BlankContactGivesEmptyList) {
  Profile profile;
  profile.location = "   ";
  EXPECT_TRUE(base_resume(profile).contact.empty());
}

TEST(BaseResume, CopiesListsOneForOneAndAlwaysA4) {
  Profile profile;
  profile.experience = {Experience{}, Experience{.company = "Acme",
                                                 .title = "Dev",
                                                 .location = "Paris",
                                                 .start = "2020",
                                                 .end = "now",
                                                 .highlights = {" a ", "", "b"}}};
  profile.education = {Education{}, Education{"Uni", "BSc", "2016", "2019"}};
  profile.skills = {"C++", "", "C++"};
  profile.preferences.target_roles = {"us-letter"};
  const ResumeDoc doc = base_resume(profile);
  ASSERT_EQ(doc.experience.size(), 2u);
  EXPECT_EQ(doc.experience[0].title, "");
  EXPECT_EQ(doc.experience[1].company, "Acme");
  EXPECT_EQ(doc.experience[1].end, "now");
  EXPECT_EQ(doc.experience[1].bullets, profile.experience[1].highlights);
  ASSERT_EQ(doc.education.size(), 2u);
  EXPECT_EQ(doc.education[1].degree, "BSc");
  EXPECT_EQ(doc.skills, profile.skills);
  EXPECT_EQ(doc.paper, "a4");
}

TEST(ResumeDocJson, EveryKeyInRecordOrder) {
  EXPECT_EQ(resume_doc_json(ResumeDoc{}),
            R"({"name":"","headline":"","contact":[],"summary":"","experience":[],)"
            R"("education":[],"skills":[],"languages":[],"paper":""})");
  ResumeDoc doc{.name = "A \"B\"",
                .experience = {ResumeRole{.company = "C", .bullets = {"x"}}},
                .education = {ResumeEducation{.institution = "U"}}};
  EXPECT_EQ(resume_doc_json(doc),
            R"({"name":"A \"B\"","headline":"","contact":[],"summary":"","experience":[)"
            R"({"company":"C","title":"","location":"","start":"","end":"","bullets":["x"]}],)"
            R"("education":[{"institution":"U","degree":"","start":"","end":""}],)"
            R"("skills":[],"languages":[],"paper":""})");
}

}  // namespace
}  // namespace marrowin
