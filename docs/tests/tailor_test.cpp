#include "docs/tailor.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "docs/resume.h"
#include "docs/tests/sample_profile.h"

namespace marrowin {
namespace {

using test::describe;
using test::sample_profile;
using Texts = std::vector<std::string>;

PlanBullet bullet(std::uint64_t source_index, std::string text) {
  return PlanBullet{.source_index = {source_index}, .text = std::move(text)};
}

PlanRole plan_role(std::uint64_t role_index, std::vector<PlanBullet> bullets) {
  return PlanRole{.role_index = {role_index}, .bullets = std::move(bullets)};
}

TailorPlan plan_of(std::vector<PlanRole> roles) {
  return TailorPlan{.summary = "", .roles = std::move(roles), .skills = {}, .rationale = "why"};
}

// "position:proposed" per chosen bullet.
Texts chosen(const TailoredRole& role) {
  Texts out;
  for (const TailoredBullet& b : role.bullets)
    out.push_back(std::to_string(b.source_index) + ":" + b.proposed);
  return out;
}

std::vector<std::uint64_t> omitted(const TailoredRole& role) {
  std::vector<std::uint64_t> out;
  for (const auto& [position, text] : role.omitted)
    out.push_back(position);
  return out;
}

// Every highlight of profile role `k`, unchanged.
Texts all_highlights(std::size_t k) {
  Texts out;
  const Experience role = sample_profile().experience[k];
  for (std::size_t i = 0; i < role.highlights.size(); ++i)
    out.push_back(std::to_string(i) + ":" + role.highlights[i]);
  return out;
}

// The shape every result keeps whatever the plan says: one role per profile
// role in profile order, copied from it, each highlight either chosen or
// omitted, and the document carrying the chosen texts.
void expect_roles_follow_profile(const TailorResult& result, const Profile& profile) {
  ASSERT_EQ(result.roles.size(), profile.experience.size());
  ASSERT_EQ(result.doc.experience.size(), profile.experience.size());
  for (std::size_t k = 0; k < profile.experience.size(); ++k) {
    const Experience& source = profile.experience[k];
    const TailoredRole& role = result.roles[k];
    const ResumeRole& doc_role = result.doc.experience[k];
    EXPECT_EQ(role.role_index, k);
    EXPECT_EQ(std::tie(role.company, role.title), std::tie(source.company, source.title));
    EXPECT_EQ(
        std::tie(doc_role.company, doc_role.title, doc_role.location, doc_role.start, doc_role.end),
        std::tie(source.company, source.title, source.location, source.start, source.end));
    EXPECT_EQ(role.bullets.size() + role.omitted.size(), source.highlights.size());
    ASSERT_EQ(doc_role.bullets.size(), role.bullets.size());
    for (std::size_t b = 0; b < role.bullets.size(); ++b) {
      const TailoredBullet& tailored = role.bullets[b];
      EXPECT_EQ(tailored.original, source.highlights[tailored.source_index]);
      const bool blocked = std::ranges::any_of(tailored.issues, [](const GateFinding& finding) {
        return finding.severity == Severity::Block;
      });
      EXPECT_EQ(doc_role.bullets[b], blocked ? tailored.original : tailored.proposed);
    }
  }
}

TEST(TailorResume, PlanIndexesAndTextsAreChecked) {
  struct Case {
    std::string_view name;
    std::vector<PlanRole> roles;
    Texts role0;  // chosen bullets of profile role 0
    std::vector<std::uint64_t> omitted0;
    Texts role1;
  };
  const Case cases[] = {
      {"no plan roles", {}, all_highlights(0), {}, all_highlights(1)},
      {"role index out of range",
       {plan_role(7, {bullet(0, "other")})},
       all_highlights(0),
       {},
       all_highlights(1)},
      {"the first plan role for a role is the only one read",
       {plan_role(0, {bullet(9, "nowhere")}), plan_role(0, {bullet(1, "second")})},
       all_highlights(0),
       {},
       all_highlights(1)},
      {"repeated and out-of-range indexes",
       {plan_role(0, {bullet(2, "kept uptime high"), bullet(2, "again"), bullet(9, "nowhere")})},
       {"2:kept uptime high"},
       {0, 1, 3},
       all_highlights(1)},
      {"a blank text leaves its index free",
       {plan_role(1, {bullet(0, " \n\t"), bullet(0, "built the ingestion service")})},
       all_highlights(0),
       {},
       {"0:built the ingestion service"}},
      {"texts trimmed at both ends only",
       {plan_role(0, {bullet(3, "  \n moved  billing \r\n"), bullet(0, "faster reports")})},
       {"3:moved  billing", "0:faster reports"},
       {1, 2},
       all_highlights(1)},
      {"every bullet rejected",
       {plan_role(1, {bullet(5, "x"), bullet(0, "")})},
       all_highlights(0),
       {},
       all_highlights(1)},
      {"a role without highlights",
       {plan_role(2, {bullet(0, "invented")})},
       all_highlights(0),
       {},
       all_highlights(1)},
  };
  const Profile profile = sample_profile();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TailorResult result = tailor_resume(profile, plan_of(c.roles), base_resume(profile));
    expect_roles_follow_profile(result, profile);
    EXPECT_EQ(chosen(result.roles[0]), c.role0);
    EXPECT_EQ(omitted(result.roles[0]), c.omitted0);
    EXPECT_EQ(chosen(result.roles[1]), c.role1);
    EXPECT_TRUE(result.roles[2].bullets.empty() && result.roles[2].omitted.empty());
  }
}

TEST(TailorResume, BlockedBulletIsTakenBackWarnedBulletStays) {
  const Profile profile = sample_profile();
  const TailorResult result =
      tailor_resume(profile,
                    plan_of({plan_role(0, {bullet(0, "Cut report latency by 95% with Redis"),
                                           bullet(1, "Grew the team to 12 with Terraform")})}),
                    base_resume(profile));
  expect_roles_follow_profile(result, profile);
  const std::vector<TailoredBullet>& bullets = result.roles[0].bullets;
  ASSERT_EQ(bullets.size(), 2u);
  EXPECT_EQ(bullets[0].proposed, "Cut report latency by 95% with Redis");
  EXPECT_EQ(describe(bullets[0].issues),
            (Texts{"block|experience.0.bullets.0|“95%” doesn't appear anywhere in your profile.",
                   "warn|experience.0.bullets.0|“Redis” isn't mentioned in your profile. Keep it "
                   "only if it's true."}));
  EXPECT_EQ(result.doc.experience[0].bullets,
            (Texts{profile.experience[0].highlights[0], "Grew the team to 12 with Terraform"}));
  EXPECT_EQ(describe(bullets[1].issues),
            (Texts{"warn|experience.0.bullets.1|“Terraform” isn't mentioned in your profile. "
                   "Keep it only if it's true."}));
}

TEST(TailorResume, Summary) {
  struct Case {
    std::string_view plan_summary;
    std::string_view base_summary;
    std::string_view proposed;
    std::string_view doc_summary;
    Texts issues;
  };
  const Case cases[] = {
      {" Kubernetes engineer\n", "Base.", "Kubernetes engineer", "Kubernetes engineer", {}},
      {" \n\t",
       "Led Terraform.",
       "",
       "Led Terraform.",
       {"warn|summary|“Terraform” isn't mentioned in your profile. Keep it only if it's true."}},
      {"Grew revenue 300%.",
       "Base.",
       "Grew revenue 300%.",
       "Base.",
       {"block|summary|“300%” doesn't appear anywhere in your profile."}},
  };
  const Profile profile = sample_profile();
  for (const Case& c : cases) {
    ResumeDoc base = base_resume(profile);
    base.summary = std::string(c.base_summary);
    TailorPlan plan = plan_of({});
    plan.summary = std::string(c.plan_summary);
    const TailorResult result = tailor_resume(profile, plan, base);
    EXPECT_EQ(result.summary_original, c.base_summary);
    EXPECT_EQ(result.summary_proposed, c.proposed) << c.plan_summary;
    EXPECT_EQ(result.doc.summary, c.doc_summary) << c.plan_summary;
    EXPECT_EQ(describe(result.summary_issues), c.issues) << c.plan_summary;
  }
}

TEST(TailorResume, Skills) {
  struct Case {
    Texts plan_skills;
    Texts base_skills;
    Texts doc_skills;
    Texts issues;
  };
  const Case cases[] = {
      {{"Kubernetes", "Cobol"},
       {"Go"},
       {"Kubernetes"},
       {"block|skills.1|“Cobol” isn't one of your skills."}},
      // Without plan skills the base's stay, blocked or not.
      {{}, {"Go", "Cobol"}, {"Go", "Cobol"}, {"block|skills.1|“Cobol” isn't one of your skills."}},
      {{"Cobol", "kubernetes ", "Cobol", ""},
       {},
       {"kubernetes ", ""},
       {"block|skills.0|“Cobol” isn't one of your skills.",
        "block|skills.2|“Cobol” isn't one of your skills."}},
  };
  const Profile profile = sample_profile();
  for (const Case& c : cases) {
    ResumeDoc base = base_resume(profile);
    base.skills = c.base_skills;
    TailorPlan plan = plan_of({});
    plan.skills = c.plan_skills;
    const TailorResult result = tailor_resume(profile, plan, base);
    EXPECT_EQ(result.skills_proposed, c.plan_skills);
    EXPECT_EQ(result.doc.skills, c.doc_skills);
    EXPECT_EQ(describe(result.skill_issues), c.issues);
  }
}

TEST(TailorResume, DocumentKeepsTheBaseOutsideRolesSummaryAndSkills) {
  // Role findings on the second role at one company would only echo the
  // profile: none may reach the result.
  const Profile profile = test::profile_with_two_roles_at_one_company();
  ResumeDoc base = base_resume(profile);
  base.experience = {ResumeRole{.company = "Not in the profile"}};
  base.headline = "Edited headline";
  base.paper = "us-letter";
  const TailorResult result = tailor_resume(profile, plan_of({}), base);
  expect_roles_follow_profile(result, profile);
  EXPECT_EQ(result.rationale, "why");
  EXPECT_EQ(std::tie(result.doc.name, result.doc.headline, result.doc.contact, result.doc.summary,
                     result.doc.skills, result.doc.languages, result.doc.paper),
            std::tie(base.name, base.headline, base.contact, base.summary, base.skills,
                     base.languages, base.paper));
  EXPECT_TRUE(result.summary_issues.empty() && result.skill_issues.empty());
  for (const TailoredRole& role : result.roles) {
    for (const TailoredBullet& tailored : role.bullets)
      EXPECT_EQ(describe(tailored.issues), Texts{}) << tailored.original;
  }
}

TEST(BlockedSkills, PlanSkillsNamedByBlockFindings) {
  const Texts plan{"Go", "Cobol", "Rust"};
  const auto block = [](std::string path) {
    return GateFinding{.severity = Severity::Block, .path = std::move(path), .message = "m"};
  };
  const std::vector<GateFinding> findings{
      block("skills.1"),
      GateFinding{.severity = Severity::Warn, .path = "skills.0", .message = "m"},
      block("skills"),
      block("skills."),
      block("skills.-2"),
      block("skills.+2"),
      block("skills.3"),
      block("skills.1x"),
      block("skills.99999999999999999999999"),
      block("skills.1"),
  };
  EXPECT_EQ(blocked_skills(findings, plan), (Texts{"Cobol", "Rust", "Cobol"}));
  EXPECT_EQ(blocked_skills(findings, {}), Texts{});
}

TEST(RemoveBlockedSkills, EveryExactCopyGoes) {
  Texts skills{"Cobol", "cobol", "Go", " Cobol", "Cobol"};
  remove_blocked_skills(skills, {"Cobol", "Fortran"});
  EXPECT_EQ(skills, (Texts{"cobol", "Go", " Cobol"}));
}

}  // namespace
}  // namespace marrowin
