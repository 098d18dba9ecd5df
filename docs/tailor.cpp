#include "docs/tailor.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <optional>
#include <string_view>

#include "core/base/ascii.h"
#include "core/base/utf8.h"
#include "docs/factgate.h"

namespace marrowin {
namespace {

// An index as a finding path writes it: decimal digits, with at most one
// leading plus sign. Anything else, or a number too large to hold, names
// nothing.
std::optional<std::size_t> read_index(std::string_view text) {
  if (text.starts_with('+'))
    text.remove_prefix(1);
  if (text.empty() || !is_ascii_digits(text))
    return std::nullopt;
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

std::vector<std::string_view> path_segments(std::string_view path) {
  std::vector<std::string_view> segments;
  std::size_t start = 0;
  for (std::size_t dot = path.find('.'); dot != std::string_view::npos;
       dot = path.find('.', start)) {
    segments.push_back(path.substr(start, dot - start));
    start = dot + 1;
  }
  segments.push_back(path.substr(start));
  return segments;
}

// The first plan entry for the role; later ones for the same role are never
// read, even when the first offers nothing usable.
const PlanRole* plan_role_for(const TailorPlan& plan, std::size_t role_index) {
  const auto found = std::ranges::find_if(
      plan.roles, [&](const PlanRole& role) { return role.role_index == role_index; });
  return found == plan.roles.end() ? nullptr : &*found;
}

// The plan's bullets that point at a highlight not used before and carry
// text; a rejected bullet leaves its index free for a later one.
std::vector<TailoredBullet> accepted_bullets(const Experience& role, const PlanRole& plan_role) {
  std::vector<TailoredBullet> bullets;
  std::vector<bool> used(role.highlights.size(), false);
  for (const PlanBullet& bullet : plan_role.bullets) {
    const std::uint64_t index = bullet.source_index;
    if (index >= role.highlights.size() || used[index])
      continue;
    const std::string_view text = trim_white_space(bullet.text);
    if (text.empty())
      continue;
    used[index] = true;
    bullets.push_back(TailoredBullet{.source_index = index,
                                     .original = role.highlights[index],
                                     .proposed = std::string(text),
                                     .issues = {}});
  }
  return bullets;
}

std::vector<TailoredBullet> all_highlights(const Experience& role) {
  std::vector<TailoredBullet> bullets;
  for (std::size_t i = 0; i < role.highlights.size(); ++i) {
    bullets.push_back(TailoredBullet{.source_index = i,
                                     .original = role.highlights[i],
                                     .proposed = role.highlights[i],
                                     .issues = {}});
  }
  return bullets;
}

TailoredRole tailor_role(const Experience& role, std::size_t role_index, const TailorPlan& plan) {
  TailoredRole tailored{.role_index = role_index,
                        .company = role.company,
                        .title = role.title,
                        .bullets = {},
                        .omitted = {}};
  if (const PlanRole* plan_role = plan_role_for(plan, role_index))
    tailored.bullets = accepted_bullets(role, *plan_role);
  // A role the plan gives nothing usable for keeps every highlight, so that
  // no role ever goes out empty by the AI's mistake.
  if (tailored.bullets.empty())
    tailored.bullets = all_highlights(role);
  for (std::size_t i = 0; i < role.highlights.size(); ++i) {
    const bool chosen = std::ranges::any_of(
        tailored.bullets, [&](const TailoredBullet& bullet) { return bullet.source_index == i; });
    if (!chosen)
      tailored.omitted.emplace_back(i, role.highlights[i]);
  }
  return tailored;
}

ResumeRole document_role(const Experience& role, const TailoredRole& tailored) {
  ResumeRole out{.company = role.company,
                 .title = role.title,
                 .location = role.location,
                 .start = role.start,
                 .end = role.end,
                 .bullets = {}};
  for (const TailoredBullet& bullet : tailored.bullets)
    out.bullets.push_back(bullet.proposed);
  return out;
}

// Hands each finding to the part of the proposal it concerns. Role findings
// are dropped: every tailored role is a copy of its profile role, so they
// only echo the profile itself.
void distribute_findings(std::vector<GateFinding> findings, TailorResult& result) {
  for (GateFinding& finding : findings) {
    const std::vector<std::string_view> segments = path_segments(finding.path);
    if (segments.size() == 1 && segments[0] == "summary") {
      result.summary_issues.push_back(std::move(finding));
      continue;
    }
    if (segments.size() == 2 && segments[0] == "skills") {
      result.skill_issues.push_back(std::move(finding));
      continue;
    }
    if (segments.size() != 4 || segments[0] != "experience" || segments[2] != "bullets")
      continue;
    const auto role = read_index(segments[1]);
    const auto bullet = read_index(segments[3]);
    if (!role || !bullet || *role >= result.roles.size() ||
        *bullet >= result.roles[*role].bullets.size())
      continue;
    result.roles[*role].bullets[*bullet].issues.push_back(std::move(finding));
  }
}

bool has_block(const std::vector<GateFinding>& findings) {
  return std::ranges::any_of(
      findings, [](const GateFinding& finding) { return finding.severity == Severity::Block; });
}

}  // namespace

TailorResult tailor_resume(const Profile& profile, const TailorPlan& plan, const ResumeDoc& base) {
  TailorResult result;
  result.summary_original = base.summary;
  result.summary_proposed = std::string(trim_white_space(plan.summary));
  result.skills_proposed = plan.skills;
  result.rationale = plan.rationale;

  result.doc = base;
  result.doc.experience.clear();
  for (std::size_t k = 0; k < profile.experience.size(); ++k) {
    result.roles.push_back(tailor_role(profile.experience[k], k, plan));
    result.doc.experience.push_back(document_role(profile.experience[k], result.roles.back()));
  }
  if (!result.summary_proposed.empty())
    result.doc.summary = result.summary_proposed;
  if (!plan.skills.empty())
    result.doc.skills = plan.skills;

  distribute_findings(fact_gate(result.doc, profile), result);

  for (std::size_t r = 0; r < result.roles.size(); ++r) {
    const std::vector<TailoredBullet>& bullets = result.roles[r].bullets;
    for (std::size_t b = 0; b < bullets.size(); ++b) {
      if (has_block(bullets[b].issues))
        result.doc.experience[r].bullets[b] = bullets[b].original;
    }
  }
  if (has_block(result.summary_issues))
    result.doc.summary = base.summary;
  remove_blocked_skills(result.doc.skills, blocked_skills(result.skill_issues, plan.skills));
  return result;
}

std::vector<std::string> blocked_skills(const std::vector<GateFinding>& skill_findings,
                                        const std::vector<std::string>& plan_skills) {
  std::vector<std::string> blocked;
  for (const GateFinding& finding : skill_findings) {
    if (finding.severity != Severity::Block)
      continue;
    const std::vector<std::string_view> segments = path_segments(finding.path);
    if (segments.size() < 2)
      continue;
    const auto index = read_index(segments[1]);
    if (index && *index < plan_skills.size())
      blocked.push_back(plan_skills[*index]);
  }
  return blocked;
}

void remove_blocked_skills(std::vector<std::string>& skills,
                           const std::vector<std::string>& blocked) {
  std::erase_if(skills, [&](const std::string& skill) {
    return std::ranges::find(blocked, skill) != blocked.end();
  });
}

}  // namespace marrowin
