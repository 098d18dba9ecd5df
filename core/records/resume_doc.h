// The resume as the user sees, edits, saves and exports it: display texts and
// lists, separate from the structured candidate profile. Every key may be
// left out and reads as empty, so `{}` and `[]` are the empty document; null
// is refused everywhere. Texts are kept exactly as sent.
//
//   ResumeDoc doc = TRY(take_arg<ResumeDoc>(args, "doc", "resume_save"));
//   std::string stored = json_text(to_json_value(doc));  // keys in byte order
#pragma once

#include <string>
#include <vector>

#include "core/records/education.h"
#include "core/records/json_extern.h"
#include "core/records/record.h"

namespace marrowin {

struct ResumeRole {
  std::string company;
  std::string title;
  std::string location;
  std::string start;  // free text, as the profile gives it
  std::string end;
  std::vector<std::string> bullets;
};

template <>
struct RecordOf<ResumeRole> {
  static constexpr std::string_view name = "ResumeRole";
  static constexpr bool struct_default = true;
  static constexpr auto fields =
      std::tuple{field("company", &ResumeRole::company),   field("title", &ResumeRole::title),
                 field("location", &ResumeRole::location), field("start", &ResumeRole::start),
                 field("end", &ResumeRole::end),           field("bullets", &ResumeRole::bullets)};
};

struct ResumeDoc {
  std::string name;
  std::string headline;
  std::vector<std::string> contact;
  std::string summary;
  std::vector<ResumeRole> experience;
  std::vector<ResumeEducation> education;
  std::vector<std::string> skills;
  std::vector<std::string> languages;  // display texts, such as "German (C1)"
  std::string paper;                   // "us-letter" prints on US Letter, anything else on A4
};

template <>
struct RecordOf<ResumeDoc> {
  static constexpr std::string_view name = "ResumeDoc";
  static constexpr bool struct_default = true;
  static constexpr auto fields = std::tuple{field("name", &ResumeDoc::name),
                                            field("headline", &ResumeDoc::headline),
                                            field("contact", &ResumeDoc::contact),
                                            field("summary", &ResumeDoc::summary),
                                            field("experience", &ResumeDoc::experience),
                                            field("education", &ResumeDoc::education),
                                            field("skills", &ResumeDoc::skills),
                                            field("languages", &ResumeDoc::languages),
                                            field("paper", &ResumeDoc::paper)};
};

// Its JSON code is compiled once, in resume_doc.cpp.
MARROWIN_EXTERN_JSON_CODE(ResumeDoc);

}  // namespace marrowin
