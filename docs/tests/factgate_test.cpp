#include "docs/factgate.h"

#include <gtest/gtest.h>

#include "docs/resume.h"
#include "docs/tests/sample_profile.h"

namespace marrowin {
namespace {

using test::describe;
using test::sample_profile;
using Texts = std::vector<std::string>;

TEST(ExtractMetrics, TokensInNormalizedForm) {
  struct Case {
    std::string_view text;
    Texts tokens;
  };
  const Case cases[] = {
      {"Grew revenue 40% to $1.2M", {"40%", "1.2m"}},
      {"5 million users", {}},  // matched as "5 m": one digit
      {"25 million users", {"25m"}},
      {"€3.5M raised, then 2bn and 20bn", {"3.5m", "20b"}},
      {"30mm and $1,200", {"30m", "1200"}},
      {"in 2019)", {}},
      {"in 2019, we", {"2019"}},  // the comma makes it more than a bare year
      {"in 2019 we", {"2019"}},   // so does the space
      {"from 1850 on", {"1850"}},
      {"24/7 support", {"24"}},
      {"version 3.10", {"3.10"}},
      {"3x and 10x", {"10x"}},
      {"It ended at 12.", {"12"}},
      {"12 and 12", {"12", "12"}},
      {"40\tclients", {"40\t"}},  // white space other than a space stays
      {"٤٥ items", {}},           // Unicode digits match but are not counted
      {"", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(extract_metrics(c.text), c.tokens) << c.text;
}

// The names that the gate questions in a text checked against an empty
// profile.
Texts questioned_names(std::string_view text) {
  std::vector<GateFinding> findings;
  check_text_facts({}, "", "summary", text, findings);
  Texts names;
  for (const GateFinding& finding : findings) {
    const std::string_view message = finding.message;
    names.emplace_back(message.substr(3, message.find("”") - 3));
  }
  return names;
}

TEST(CheckTextFacts, NameTerms) {
  struct Case {
    std::string_view text;
    Texts names;
  };
  const Case cases[] = {
      {"JavaScript, AWS, APIs, Node.js, Kubernetes and McKinsey",
       {"JavaScript", "AWS", "APIs", "Node.js", "Kubernetes", "McKinsey"}},
      {"on ASP.NET", {"ASP", "NET"}},
      {"Go and iOS, by Al", {}},
      {"LED lights, Led by Led", {"LED"}},  // skip words are case-sensitive
      {"Helped Kafka and Kafka again", {"Helped", "Kafka"}},
      {"Senior Data Engineer at The Team", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(questioned_names(c.text), c.names) << c.text;
}

TEST(CheckTextFacts, NumbersBeforeNamesWithExactMessages) {
  std::vector<GateFinding> findings;
  check_text_facts({"40%"}, "graphql", "experience.1.bullets.0",
                   "Led Kafka and Graph to 40% then 40% and 77%", findings);
  EXPECT_EQ(describe(findings),
            (Texts{"block|experience.1.bullets.0|“77%” doesn't appear anywhere in your profile.",
                   "warn|experience.1.bullets.0|“Kafka” isn't mentioned in your profile. Keep it "
                   "only if it's true."}));
}

TEST(ProfileCorpus, FieldsInOrderOnePerLineLowerCased) {
  Profile profile;
  profile.name = "ADA";
  profile.summary = "Σ ΟΔΟΣ";  // the capital sigma ending a word becomes the final form
  profile.skills = {"Go"};
  profile.experience = {Experience{.company = "Acme",
                                   .title = "Dev",
                                   .location = "",
                                   .start = "2020",
                                   .end = "now",
                                   .highlights = {"Shipped"}}};
  profile.education = {Education{.institution = "Uni", .degree = "BSc", .start = "", .end = ""}};
  profile.email = "ignored@example.com";
  EXPECT_EQ(profile_corpus(profile), "ada\n\nσ οδο\u03c2\n\ngo\nacme\ndev\n\nshipped\nuni\nbsc");
}

TEST(ProfileMetrics, EachFieldReadOnItsOwn) {
  const MetricSet metrics = profile_metrics(sample_profile());
  // "...team to 12" is followed by "Kept ..." in the corpus; read on its own
  // the field gives the plain token, not "12\nk".
  EXPECT_TRUE(metrics.contains("12"));
  EXPECT_TRUE(metrics.contains("25m"));
  EXPECT_TRUE(metrics.contains("99.9%"));
  EXPECT_FALSE(metrics.contains("2021"));  // role dates are no part of the corpus
}

TEST(FactGate, UntouchedBaseResumePasses) {
  // A faithful copy of the second role at one company must not be held
  // against the first role there.
  const Profile profile = test::profile_with_two_roles_at_one_company();
  EXPECT_EQ(describe(fact_gate(base_resume(profile), profile)), Texts{});
}

TEST(FactGate, Roles) {
  struct Case {
    ResumeRole role;
    Texts findings;
  };
  const Case cases[] = {
      {{.company = " analytical\tENGINES ",
        .title = "staff  engineer",
        .start = "2021 ",
        .end = "NOW"},
       {}},
      {{.company = "Acme", .title = "CEO", .start = "1", .end = "2"},
       {"block|experience.0|“Acme” isn't a company in your profile."}},
      {{.company = "", .title = "Staff Engineer"},
       {"block|experience.0|“” isn't a company in your profile."}},
      {{.company = "Difference Works",
        .title = "Principal Engineer",
        .start = "2016",
        .end = "2021"},
       {"block|experience.0.title|Your title at Difference Works is “Senior Engineer” in your "
        "profile, not “Principal Engineer”."}},
      {{.company = "Difference Works", .title = "Senior Engineer", .start = "2015", .end = "2022"},
       {"block|experience.0.dates|Dates at Difference Works differ from your profile (2016 – "
        "2021)."}},
      {{.company = "Difference Works", .title = "Engineer", .start = "2016", .end = "now"},
       {"block|experience.0.title|Your title at Difference Works is “Senior Engineer” in your "
        "profile, not “Engineer”.",
        "block|experience.0.dates|Dates at Difference Works differ from your profile (2016 – "
        "2021)."}},
  };
  const Profile profile = sample_profile();
  for (const Case& c : cases) {
    ResumeDoc doc;
    doc.experience = {c.role};
    EXPECT_EQ(describe(fact_gate(doc, profile)), c.findings) << c.role.company;
  }
}

TEST(FactGate, RoleOfACompanyWithTwoEntriesIsComparedWithTheClosestOne) {
  const Profile profile = test::profile_with_two_roles_at_one_company();
  ResumeDoc doc;
  doc.experience = {
      ResumeRole{
          .company = "Difference Works", .title = "Engineer", .start = "2014", .end = "2016"},
      ResumeRole{
          .company = "Difference Works", .title = "Engineer", .start = "2013", .end = "2016"},
      ResumeRole{.company = "Difference Works", .title = "Intern", .start = "2016", .end = "2021"},
  };
  EXPECT_EQ(describe(fact_gate(doc, profile)),
            (Texts{"block|experience.1.dates|Dates at difference  WORKS differ from your profile "
                   "(2014 – 2016).",
                   "block|experience.2.title|Your title at Difference Works is “Senior Engineer” "
                   "in your profile, not “Intern”."}));
}

TEST(FactGate, RoleChangedInTitleAndDatesIsComparedWithTheRoleAtItsPlace) {
  // Neither profile role at the company agrees with the second document
  // role; it stands for the company's second role, not its first.
  const Profile profile = test::profile_with_two_roles_at_one_company();
  ResumeDoc doc;
  doc.experience = {
      ResumeRole{.company = "Difference Works",
                 .title = "Principal Engineer",
                 .start = "2016",
                 .end = "2021"},
      ResumeRole{.company = "Difference Works",
                 .title = "Junior Engineer",
                 .start = "2013",
                 .end = "2015"},
  };
  EXPECT_EQ(describe(fact_gate(doc, profile)),
            (Texts{"block|experience.0.title|Your title at Difference Works is “Senior Engineer” "
                   "in your profile, not “Principal Engineer”.",
                   "block|experience.1.title|Your title at difference  WORKS is “Engineer” in "
                   "your profile, not “Junior Engineer”.",
                   "block|experience.1.dates|Dates at difference  WORKS differ from your profile "
                   "(2014 – 2016)."}));
}

TEST(FactGate, FindingsInPassOrder) {
  ResumeDoc doc;
  doc.summary = "Led Terraform rollouts for 12 teams and 300 services.";
  doc.experience = {
      ResumeRole{.company = "Acme", .bullets = {"Ran Kafka, then Kafka again, at 15% cost"}},
      ResumeRole{
          .company = "Analytical Engines",
          .title = "Staff Engineer",
          .start = "2021",
          .end = "now",
          .bullets = {"Grew the team to 12 people", "Kafka in Graph form, 25 million a day"}},
  };
  doc.skills = {"Go", "", " kubernetes ", "Cobol", "graph"};
  EXPECT_EQ(
      describe(fact_gate(doc, sample_profile())),
      (Texts{
          "block|experience.0|“Acme” isn't a company in your profile.",
          "block|summary|“300” doesn't appear anywhere in your profile.",
          "warn|summary|“Terraform” isn't mentioned in your profile. Keep it only if it's true.",
          "block|experience.0.bullets.0|“15%” doesn't appear anywhere in your profile.",
          "warn|experience.0.bullets.0|“Kafka” isn't mentioned in your profile. Keep it only if "
          "it's true.",
          "warn|experience.1.bullets.1|“Kafka” isn't mentioned in your profile. Keep it only if "
          "it's true.",
          "block|skills.3|“Cobol” isn't one of your skills.",
      }));
}

TEST(FactGate, EmptyDocumentAndEmptyProfile) {
  EXPECT_EQ(describe(fact_gate(ResumeDoc{}, sample_profile())), Texts{});
  ResumeDoc doc;
  doc.summary = "Kafka at 40%";
  doc.experience = {ResumeRole{.company = "Acme"}};
  doc.skills = {"", "Go"};
  EXPECT_EQ(describe(fact_gate(doc, Profile{})),
            (Texts{"block|experience.0|“Acme” isn't a company in your profile.",
                   "block|summary|“40%” doesn't appear anywhere in your profile.",
                   "warn|summary|“Kafka” isn't mentioned in your profile. Keep it only if it's "
                   "true.",
                   "block|skills.1|“Go” isn't one of your skills."}));
}

}  // namespace
}  // namespace marrowin
