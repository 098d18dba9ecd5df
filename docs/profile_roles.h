// Which profile role a resume role stands for, and a resume whose roles
// follow the profile. The profile is the record of truth for a role's
// company, title, place and dates; the resume editor changes only a role's
// bullets. A resume saved before a role was retitled or redated in the
// profile would otherwise keep facts that the fact gate refuses and that
// nothing in the editor can change.
//
//   const Experience* source = profile_role_for(doc, 1, profile);  // or null
//   ResumeDoc current = with_profile_roles(std::move(saved), profile);
#pragma once

#include <cstddef>

#include "core/records/profile.h"
#include "core/records/resume_doc.h"

namespace marrowin {

// Among the profile's roles at the company of the document's role `index`
// (compared without case and spacing), the one it most likely copies: the
// one that agrees on title and dates, else on the title, else on the dates;
// among equals the one at the same place among that company's profile roles
// as the document role among the document's roles there, else the first.
// Null when no profile role is at that company.
const Experience* profile_role_for(const ResumeDoc& doc, std::size_t index, const Profile& profile);

// The document with the company, title, place and dates of each role taken
// from the profile role it stands for: the one `profile_role_for` names, or,
// when the role's company is in no profile role and the document has as many
// roles as the profile, the profile role at the same place, provided no
// document role names that role's company (the company was renamed in the
// profile). Bullets and every other field stay; a role that stands for no
// profile role stays as it is, for the fact gate to name.
ResumeDoc with_profile_roles(ResumeDoc doc, const Profile& profile);

}  // namespace marrowin
