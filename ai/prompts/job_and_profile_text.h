// A stored job and the candidate's profile as the prompts show them to the
// model. Both renderings are deterministic: the same records give the same
// text byte for byte.
//
// `posting_text` gives six labelled lines, an empty line and the description:
//
//   Title: Backend Engineer
//   Company: Acme
//   Location: Berlin (remote)
//   Employment type: not stated
//   Salary: 60000-80000 EUR per year
//   Posted: 2024-03-01
//
//   We build ...
//
// `profile_json` gives the whole profile as indented JSON in the record's own
// field order, every key present even when empty.
#pragma once

#include <string>

#include "core/records/job.h"
#include "core/records/profile.h"

namespace marrowin {

std::string posting_text(const JobRecord& job);

std::string profile_json(const Profile& profile);

}  // namespace marrowin
