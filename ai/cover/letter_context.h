// The pieces that the three cover-letter passes share in their user texts:
// the candidate and the posting (with the main points of an earlier fit
// evaluation, when there is one), a letter reply as the plain letter a
// reader would see, and the review's findings as lines.
//
//   std::string context = letter_context(profile, job, evaluation_payload);
//   std::string letter = letter_text(draft);
//   std::vector<std::string> lines = finding_lines(review.findings);
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/value_fwd.h"
#include "core/records/job.h"
#include "core/records/letter_pipeline.h"
#include "core/records/profile.h"

namespace marrowin {

// The profile and the posting in their tagged blocks, then, when an
// evaluation value is given (whatever its shape), its strengths, gaps and
// keywords. Always ends with a line feed.
std::string letter_context(const Profile& profile, const JobRecord& job,
                           const std::optional<JsonValue>& evaluation);

// Subject, salutation, opening, highlights as "- " lines, body paragraphs
// and closing, separated by blank lines; no line feed after the closing.
std::string letter_text(const Draft& draft);

// One line per finding: - [area] "quote": problem Suggestion: suggestion
std::vector<std::string> finding_lines(const std::vector<Finding>& findings);

// The elements that are strings, in order; the views borrow from `values`.
std::vector<std::string_view> json_strings(const JsonValue& values);

}  // namespace marrowin
