// The resume document derived from the candidate profile, and the JSON text
// that the resume templates read as their data. Both are pure: no clock, no
// I/O, no failure.
//
//   ResumeDoc doc = base_resume(profile);   // paper "a4", contact cleaned
//   std::string data = resume_doc_json(doc); // nine keys, in record order
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/profile.h"
#include "core/records/resume_doc.h"

namespace marrowin {

ResumeDoc base_resume(const Profile& profile);

// A link in display form: trimmed, every leading "https://" and then every
// leading "http://" removed, trailing slashes removed; nothing when nothing
// is left. Hosts, paths and queries stay as written.
std::optional<std::string> clean_contact(std::string_view link);
void clean_contact_links(std::vector<std::string>& contact, const std::vector<std::string>& links);

// "German (C1)", or just "German" when the level is blank.
std::vector<std::string> language_lines(const std::vector<Language>& languages);

std::vector<ResumeRole> resume_roles_from_profile(const std::vector<Experience>& experience);
std::vector<ResumeEducation> resume_education_from_profile(const std::vector<Education>& education);

// Compact JSON, the document's nine keys in record order, every key written.
std::string resume_doc_json(const ResumeDoc& doc);

}  // namespace marrowin
