#include "docs/resume.h"

#include "core/base/utf8.h"
#include "core/records/json_io.h"

namespace marrowin {
namespace {

constexpr std::string_view kBasePaper = "a4";

std::string_view strip_repeated_prefix(std::string_view text, std::string_view prefix) {
  while (text.starts_with(prefix))
    text.remove_prefix(prefix.size());
  return text;
}

void append_trimmed(std::vector<std::string>& contact, std::string_view text) {
  const std::string_view trimmed = trim_white_space(text);
  if (!trimmed.empty())
    contact.emplace_back(trimmed);
}

}  // namespace

std::optional<std::string> clean_contact(std::string_view link) {
  std::string_view text = trim_white_space(link);
  // The secure prefix goes first, so "http://https://x" keeps its inner
  // "https://": only the outer scheme is display noise.
  text = strip_repeated_prefix(text, "https://");
  text = strip_repeated_prefix(text, "http://");
  while (text.ends_with('/'))
    text.remove_suffix(1);
  if (text.empty())
    return std::nullopt;
  return std::string(text);
}

void clean_contact_links(std::vector<std::string>& contact, const std::vector<std::string>& links) {
  for (const std::string& link : links) {
    if (auto cleaned = clean_contact(link))
      contact.push_back(std::move(*cleaned));
  }
}

std::vector<std::string> language_lines(const std::vector<Language>& languages) {
  std::vector<std::string> lines;
  lines.reserve(languages.size());
  for (const Language& language : languages) {
    if (trim_white_space(language.level).empty()) {
      lines.push_back(language.name);
    } else {
      lines.push_back(language.name + " (" + language.level + ")");
    }
  }
  return lines;
}

std::vector<ResumeRole> resume_roles_from_profile(const std::vector<Experience>& experience) {
  std::vector<ResumeRole> roles;
  roles.reserve(experience.size());
  for (const Experience& role : experience) {
    roles.push_back(ResumeRole{.company = role.company,
                               .title = role.title,
                               .location = role.location,
                               .start = role.start,
                               .end = role.end,
                               .bullets = role.highlights});
  }
  return roles;
}

std::vector<ResumeEducation> resume_education_from_profile(
    const std::vector<Education>& education) {
  std::vector<ResumeEducation> entries;
  entries.reserve(education.size());
  for (const Education& school : education) {
    entries.push_back(ResumeEducation{.institution = school.institution,
                                      .degree = school.degree,
                                      .start = school.start,
                                      .end = school.end});
  }
  return entries;
}

ResumeDoc base_resume(const Profile& profile) {
  std::vector<std::string> contact;
  append_trimmed(contact, profile.email);
  append_trimmed(contact, profile.location);
  clean_contact_links(contact, profile.links);
  return ResumeDoc{.name = profile.name,
                   .headline = profile.headline,
                   .contact = std::move(contact),
                   .summary = profile.summary,
                   .experience = resume_roles_from_profile(profile.experience),
                   .education = resume_education_from_profile(profile.education),
                   .skills = profile.skills,
                   .languages = language_lines(profile.languages),
                   .paper = std::string(kBasePaper)};
}

std::string resume_doc_json(const ResumeDoc& doc) {
  std::string out;
  out.reserve(128);
  append_json(out, doc);
  return out;
}

}  // namespace marrowin
