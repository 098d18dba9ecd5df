// A one-page resume and letter shared by the rendering and readability
// tests and the rendering benchmark.
#pragma once

#include "core/records/letter_doc.h"
#include "core/records/resume_doc.h"

namespace marrowin::test {

inline ResumeDoc sample_resume() {
  return ResumeDoc{
      .name = "Ada Lovelace",
      .headline = "Staff software engineer",
      .contact = {"ada@example.com", "Berlin", "github.com/ada"},
      .summary =
          "Engineer who builds reliable data pipelines and the teams that run them, "
          "with ten years of systems work in C++ and Go.",
      .experience = {ResumeRole{.company = "Analytical Engines",
                                .title = "Staff Engineer",
                                .location = "Berlin",
                                .start = "2021",
                                .end = "now",
                                .bullets = {"Cut report latency from minutes to seconds.",
                                            "Led a team of six through two launches."}},
                     ResumeRole{.company = "Difference Works",
                                .title = "Senior Engineer",
                                .location = "London",
                                .start = "2016",
                                .end = "2021",
                                .bullets = {"Built the streaming ingestion service in Go."}}},
      .education = {ResumeEducation{"University of London", "BSc Mathematics", "2012", "2016"}},
      .skills = {"C++", "Go", "PostgreSQL", "Kubernetes"},
      .languages = {"English", "German (C1)"},
      .paper = "a4"};
}

inline LetterDoc sample_letter() {
  return LetterDoc{.name = "Ada Lovelace",
                   .contact = {"ada@example.com", "Berlin"},
                   .date = "5 March 2025",
                   .recipient = {"Hiring team", "Analytical Engines", "Berlin"},
                   .subject = "Application for Staff Engineer",
                   .salutation = "Dear hiring team,",
                   .opening = "I would like to bring my pipeline work to your platform team.",
                   .highlights = {"Cut report latency from minutes to seconds.",
                                  "Led a team of six through two launches."},
                   .body = {"My last role taught me to measure before changing anything.",
                            "I would be glad to talk about the role."},
                   .closing = "Kind regards,",
                   .signature = "Ada Lovelace",
                   .paper = "a4",
                   .lang = "en"};
}

}  // namespace marrowin::test
