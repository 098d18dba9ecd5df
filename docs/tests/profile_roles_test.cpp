#include "docs/profile_roles.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "docs/resume.h"
#include "docs/tests/sample_profile.h"

namespace marrowin {
namespace {

// The profile's roles: Analytical Engines, Difference Works (2016–2021),
// Google Summer of Code, and an earlier role at Difference Works
// (2014–2016), written in other case and spacing.
const Profile& profile() {
  static const Profile profile = test::profile_with_two_roles_at_one_company();
  return profile;
}

ResumeRole role(std::string company, std::string title, std::string start, std::string end) {
  return ResumeRole{.company = std::move(company),
                    .title = std::move(title),
                    .location = "",
                    .start = std::move(start),
                    .end = std::move(end),
                    .bullets = {"Kept as written"}};
}

std::optional<std::size_t> profile_index(const Experience* source) {
  if (source == nullptr)
    return std::nullopt;
  return static_cast<std::size_t>(source - profile().experience.data());
}

TEST(ProfileRoleFor, AgreementFirstThenPlaceAmongTheCompanysRoles) {
  struct Case {
    std::string_view what;
    std::vector<ResumeRole> roles;
    std::size_t index;
    std::optional<std::size_t> source;
  };
  const Case cases[] = {
      {"a copy of the company's second role",
       {role("Difference Works", "Engineer", "2014", "2016")},
       0,
       3},
      {"the same company in other case and spacing",
       {role(" DIFFERENCE works ", "senior  engineer", "2016", "2021")},
       0,
       1},
      {"the title agrees, the dates do not",
       {role("Difference Works", "Engineer", "2013", "2015")},
       0,
       3},
      {"nothing agrees: the first role at the company",
       {role("Difference Works", "Intern", "2010", "2011")},
       0,
       1},
      {"nothing agrees: the second role at the company, for the second there",
       {role("Difference Works", "Intern", "2010", "2011"),
        role("Analytical Engines", "Staff Engineer", "2021", "now"),
        role("Difference Works", "Trainee", "2009", "2010")},
       2,
       3},
      {"a company the profile lacks", {role("Globex", "Engineer", "2014", "2016")}, 0, {}},
  };
  for (const Case& c : cases) {
    ResumeDoc doc;
    doc.experience = c.roles;
    EXPECT_EQ(profile_index(profile_role_for(doc, c.index, profile())), c.source) << c.what;
  }
}

TEST(WithProfileRoles, FixedFactsFollowTheProfileAndBulletsStay) {
  ResumeDoc saved = base_resume(profile());
  saved.summary = "Edited summary";
  for (ResumeRole& each : saved.experience)
    each.bullets = {"Edited bullet"};
  Profile changed = profile();
  changed.experience[1].title = "Principal Engineer";
  changed.experience[1].start = "2015";
  changed.experience[1].location = "Remote";
  changed.experience[3].title = "Junior Engineer";
  changed.experience[3].end = "2015";

  const ResumeDoc loaded = with_profile_roles(saved, changed);
  ASSERT_EQ(loaded.experience.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const ResumeRole& got = loaded.experience[i];
    const Experience& want = changed.experience[i];
    EXPECT_EQ(
        (std::vector<std::string>{got.company, got.title, got.location, got.start, got.end}),
        (std::vector<std::string>{want.company, want.title, want.location, want.start, want.end}))
        << i;
    EXPECT_EQ(got.bullets, std::vector<std::string>{"Edited bullet"}) << i;
  }
  EXPECT_EQ(loaded.summary, "Edited summary");
}

TEST(WithProfileRoles, RenamedCompanyFollowsByPlaceOnlyRoleForRole) {
  ResumeDoc saved = base_resume(profile());
  Profile renamed = profile();
  renamed.experience[2].company = "Google Summer of Code (GSoC)";
  EXPECT_EQ(with_profile_roles(saved, renamed).experience[2].company,
            "Google Summer of Code (GSoC)");

  // With a role left out the places no longer line up: the role stays for
  // the fact gate to name.
  saved.experience.pop_back();
  EXPECT_EQ(with_profile_roles(saved, renamed).experience[2].company, "Google Summer of Code");
}

}  // namespace
}  // namespace marrowin
