#include "docs/profile_roles.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "docs/unicode_text.h"

namespace marrowin {
namespace {

bool same_company(std::string_view a, std::string_view b) {
  return normalized_text(a) == normalized_text(b);
}

// How far a profile role agrees with a resume role: the title counts more
// than the dates.
int agreement(const Experience& candidate, const ResumeRole& role) {
  const bool same_title = normalized_text(candidate.title) == normalized_text(role.title);
  const bool same_dates = normalized_text(candidate.start) == normalized_text(role.start) &&
                          normalized_text(candidate.end) == normalized_text(role.end);
  return (same_title ? 2 : 0) + (same_dates ? 1 : 0);
}

bool names_company(const ResumeDoc& doc, std::string_view company) {
  return std::ranges::any_of(
      doc.experience, [&](const ResumeRole& role) { return same_company(role.company, company); });
}

}  // namespace

const Experience* profile_role_for(const ResumeDoc& doc, std::size_t index,
                                   const Profile& profile) {
  const ResumeRole& role = doc.experience[index];
  // How many roles at the same company come before it in the document.
  const auto place = static_cast<std::size_t>(std::ranges::count_if(
      std::span(doc.experience).first(index),
      [&](const ResumeRole& earlier) { return same_company(earlier.company, role.company); }));
  const Experience* best = nullptr;
  int best_score = -1;
  std::size_t candidate_place = 0;
  for (const Experience& candidate : profile.experience) {
    if (!same_company(candidate.company, role.company))
      continue;
    // Agreement first; the place among the company's roles breaks a tie.
    const int score = 2 * agreement(candidate, role) + (candidate_place == place ? 1 : 0);
    if (score > best_score) {
      best = &candidate;
      best_score = score;
    }
    ++candidate_place;
  }
  return best;
}

ResumeDoc with_profile_roles(ResumeDoc doc, const Profile& profile) {
  const bool role_for_role = doc.experience.size() == profile.experience.size();
  std::vector<const Experience*> sources(doc.experience.size());
  for (std::size_t i = 0; i < doc.experience.size(); ++i) {
    sources[i] = profile_role_for(doc, i, profile);
    if (sources[i] == nullptr && role_for_role &&
        !names_company(doc, profile.experience[i].company))
      sources[i] = &profile.experience[i];
  }
  for (std::size_t i = 0; i < doc.experience.size(); ++i) {
    if (sources[i] == nullptr)
      continue;
    ResumeRole& role = doc.experience[i];
    role.company = sources[i]->company;
    role.title = sources[i]->title;
    role.location = sources[i]->location;
    role.start = sources[i]->start;
    role.end = sources[i]->end;
  }
  return doc;
}

}  // namespace marrowin
