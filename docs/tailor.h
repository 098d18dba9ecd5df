// Applying the AI's tailoring plan to the base resume. The plan is untrusted:
// its indexes may point nowhere or repeat and its texts may be empty or claim
// what the profile does not support. Every profile role stays, in profile
// order, with the profile's company, title, place and dates; what the fact
// gate blocks is taken back out of the document, while the proposal beside it
// still shows the AI's text with its findings.
//
//   TailorResult result = tailor_resume(profile, plan, base_resume(profile));
//   result.doc;                       // ready to preview and export
//   result.roles[0].bullets[0].issues;  // the gate's findings on one bullet
#pragma once

#include <string>
#include <vector>

#include "core/records/document_results.h"
#include "core/records/profile.h"
#include "core/records/resume_doc.h"
#include "core/records/tailor_plan.h"

namespace marrowin {

TailorResult tailor_resume(const Profile& profile, const TailorPlan& plan, const ResumeDoc& base);

// The plan skills that block findings name by their "skills.N" path; one
// entry per finding, so a skill named twice is listed twice.
std::vector<std::string> blocked_skills(const std::vector<GateFinding>& skill_findings,
                                        const std::vector<std::string>& plan_skills);

// Drops every skill equal, byte for byte, to a blocked one.
void remove_blocked_skills(std::vector<std::string>& skills,
                           const std::vector<std::string>& blocked);

}  // namespace marrowin
