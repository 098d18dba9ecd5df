// The fact gate: checks a resume document against the candidate profile, so
// that no claim goes out that the profile does not support. Roles must name
// a company of the profile with its title and dates, every number and every
// capitalised name in the summary and the bullets must occur in the profile,
// and every skill must be the profile's. A block finding marks a claim that
// may not go out; a warn finding asks the user to confirm.
//
//   std::vector<GateFinding> findings = fact_gate(doc, profile);
//   findings[0].path;     // "experience.1.bullets.0"
//   findings[0].message;  // "“40%” doesn't appear anywhere in your profile."
//
// The pieces the letter review shares (the profile corpus, the number tokens
// and the name pattern) are declared here too. Nothing here fails or keeps
// state between calls; the two patterns are compiled once for the process.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/base/pattern.h"
#include "core/records/document_results.h"
#include "core/records/profile.h"
#include "core/records/resume_doc.h"

namespace marrowin {

// Numbers with an optional currency sign in front and an optional unit
// behind, case-insensitive, such as "$1,200", "40%" or "3.5M".
const Pattern& metric_regex();
// Capitalised terms that look like names: "JavaScript", "AWS", "Node.js",
// "Kubernetes".
const Pattern& name_term_regex();

// The words of the gate's name check that start sentences or titles and
// name nothing, such as "Led" and "Senior". Case-sensitive.
bool is_name_term_skip_word(std::string_view term);

// Lower-cased without currency signs, thousands commas, spaces and trailing
// full stops, units in short form: "$25 Million" gives "25m".
std::string normalize_metric(std::string_view token);

// The normalized number tokens of a text, in order, repetitions kept; tokens
// with fewer than two digits and bare years ("2019") are left out.
std::vector<std::string> extract_metrics(std::string_view text);

// The profile's name, headline, summary, location, skills, roles (company,
// title, location, highlights) and schools (institution, degree), one per
// line, lower-cased: what a name or skill must occur in.
std::string profile_corpus(const Profile& profile);

using MetricSet = std::unordered_set<std::string>;

// The number tokens of every profile field that goes into the corpus, each
// field read on its own, so that a number ending one field never takes the
// next field's line break into its token.
MetricSet profile_metrics(const Profile& profile);

// Appends a block finding for every number of `text` that `metrics` lacks,
// then a warn finding for every name the corpus lacks (once per name), all
// with `path`.
void check_text_facts(const MetricSet& metrics, std::string_view corpus, std::string_view path,
                      std::string_view text, std::vector<GateFinding>& findings);

// Findings in this order: roles, summary, bullets, skills. Empty when the
// document passes.
std::vector<GateFinding> fact_gate(const ResumeDoc& doc, const Profile& profile);

}  // namespace marrowin
