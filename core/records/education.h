// The entries of the candidate's lists of schools and of spoken languages,
// and the resume document's copy of a school entry.
//
// Every value is free text taken as it stands: `start` and `end` hold
// whatever the user or the resume wrote (a year, a month, a word), and
// nothing is trimmed, checked or case-folded. Each record has a struct
// default, so every key may be absent and then reads as the empty text; a
// key that is present must hold a string, null included.
//
//   Education school{"Uni", "BSc", "2016", "2019"};
//   to_json_text(school);  // {"institution":"Uni","degree":"BSc","start":"2016","end":"2019"}
#pragma once

#include <string>
#include <string_view>
#include <tuple>

#include "core/records/record.h"

namespace marrowin {

// One school of the profile. Equal entries match byte for byte, field by
// field, so a profile whose entries differ only by a space is a new version.
struct Education {
  std::string institution;
  std::string degree;
  std::string start;
  std::string end;

  bool operator==(const Education&) const = default;
};

// One school of the resume document: the same keys as Education, named
// "ResumeEducation" in error texts. The base resume copies each Education
// of the profile into one of these.
struct ResumeEducation {
  std::string institution;
  std::string degree;
  std::string start;
  std::string end;
};

// One spoken language and the candidate's level in it (free text, for
// example a CEFR level; empty when not stated).
struct Language {
  std::string name;
  std::string level;

  bool operator==(const Language&) const = default;
};

namespace record_detail {

// Education and ResumeEducation share their keys and order.
template <class School>
constexpr auto school_fields() {
  return std::tuple{field("institution", &School::institution), field("degree", &School::degree),
                    field("start", &School::start), field("end", &School::end)};
}

}  // namespace record_detail

template <>
struct RecordOf<Education> {
  static constexpr std::string_view name = "Education";
  static constexpr bool struct_default = true;
  static constexpr auto fields = record_detail::school_fields<Education>();
};

template <>
struct RecordOf<ResumeEducation> {
  static constexpr std::string_view name = "ResumeEducation";
  static constexpr bool struct_default = true;
  static constexpr auto fields = record_detail::school_fields<ResumeEducation>();
};

template <>
struct RecordOf<Language> {
  static constexpr std::string_view name = "Language";
  static constexpr bool struct_default = true;
  static constexpr auto fields =
      std::tuple{field("name", &Language::name), field("level", &Language::level)};
};

}  // namespace marrowin
