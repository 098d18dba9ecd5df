// What the resume and letter commands read around a document: the posting's
// keywords and the fit warning from the job's latest evaluation, a stored
// resume read back, the resume a letter is built around, and whether a
// posting has enough text for the AI to work with.
//
//   auto keywords = evaluation_keywords(ctx.state.db, job_id);  // never fails
//   ChosenResume resume = resume_for_job(ctx.state.db, job_id, profile);
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/db/pool.h"
#include "core/json/value_fwd.h"
#include "core/records/doc_template.h"
#include "core/records/profile.h"
#include "core/records/resume_doc.h"

namespace marrowin {

// The strings of the payload's "keywords" array, in order; anything else
// gives none.
std::vector<std::string> payload_keywords(const JsonValue& payload);

// The keywords of the job's latest evaluation. No job, no evaluation and a
// storage failure all give an empty list.
std::vector<std::string> evaluation_keywords(const DbPool& pool,
                                             std::optional<std::int64_t> job_id);

// The warning that the experience match of the job's latest evaluation
// scored below 50, or none; a storage failure gives none.
std::optional<std::string> fit_warning(const DbPool& pool, std::int64_t job_id);

// The stored value as a resume, or none when it does not read as one.
std::optional<ResumeDoc> read_stored_resume(const JsonValue& data);

struct ChosenResume {
  ResumeDoc doc;
  Template design = Template::Clean;
};

// The job's newest readable resume version, else the base resume's, else the
// base resume made from the profile in the clean design. Storage failures
// and unreadable versions only move on to the next choice.
ChosenResume resume_for_job(const DbPool& pool, std::int64_t job_id, const Profile& profile);

// Whether the posting, trimmed of white space, has at least 80 bytes: less
// gives the AI nothing real to write against.
bool has_usable_description(std::string_view description);

}  // namespace marrowin
