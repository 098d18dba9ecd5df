// The candidate profile that the fact gate, tailoring and letter review
// tests check documents against, and a compact form of findings to compare.
#pragma once

#include <string>
#include <vector>

#include "core/records/document_results.h"
#include "core/records/profile.h"

namespace marrowin::test {

// Numbers stand at the ends of fields on purpose: the corpus joins fields
// with line feeds, which must not leak into the profile's number tokens.
inline Profile sample_profile() {
  Profile profile;
  profile.name = "Ada Lovelace";
  profile.headline = "Staff engineer for data platforms";
  profile.summary = "Engineer of reliable pipelines, ten years on Kubernetes and PostgreSQL.";
  profile.location = "Berlin";
  profile.skills = {"C++", "Kubernetes", "Go"};
  profile.experience = {
      Experience{
          .company = "Analytical Engines",
          .title = "Staff Engineer",
          .location = "Berlin",
          .start = "2021",
          .end = "now",
          .highlights = {"Cut report latency by 40% with a new cache.",
                         "Grew the platform team to 12", "Kept uptime at 99.9% across regions.",
                         "Moved billing to GraphQL."}},
      Experience{.company = "Difference Works",
                 .title = "Senior Engineer",
                 .location = "London",
                 .start = "2016",
                 .end = "2021",
                 .highlights = {"Built the ingestion service, 25 million events a day.",
                                "Mentored four engineers"}},
      Experience{.company = "Google Summer of Code",
                 .title = "Student",
                 .location = "Remote",
                 .start = "2015",
                 .end = "2015",
                 .highlights = {}},
  };
  profile.education = {Education{.institution = "University of London",
                                 .degree = "BSc Mathematics",
                                 .start = "2012",
                                 .end = "2016"}};
  return profile;
}

// The sample profile with an earlier role at the second role's company,
// written in other case and spacing, under another title and other dates.
inline Profile profile_with_two_roles_at_one_company() {
  Profile profile = sample_profile();
  profile.experience.push_back(Experience{.company = "difference  WORKS",
                                          .title = "Engineer",
                                          .location = "London",
                                          .start = "2014",
                                          .end = "2016",
                                          .highlights = {"Wrote the scheduler, 30 jobs a second"}});
  return profile;
}

// "block|experience.0|message" per finding, in order.
inline std::vector<std::string> describe(const std::vector<GateFinding>& findings) {
  std::vector<std::string> out;
  for (const GateFinding& finding : findings) {
    out.push_back(std::string(finding.severity == Severity::Block ? "block" : "warn") + "|" +
                  finding.path + "|" + finding.message);
  }
  return out;
}

}  // namespace marrowin::test
