// The candidate profile: name and contact texts, headline, summary, links,
// work history, schools, skills, languages and job preferences. It is the
// only source of facts about the candidate for the AI tasks and the base
// resume.
//
// Profile and Experience have struct defaults: every key may be absent and
// takes its empty value (empty text, empty list, default Preferences), while
// null is refused for every key. The writers write every key, none as null
// except the preferences' salary floor. One text reader serves the stored
// versions, one argument taker the `save_profile` command:
//
//   auto stored = read_text<Profile>(row_text);
//   auto sent = take_arg<Profile>(args, "profile", "save_profile");
//   if (stored && sent && profiles_equal(*stored, *sent)) { /* no new version */ }
#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/records/education.h"
#include "core/records/json_extern.h"
#include "core/records/preferences.h"
#include "core/records/record.h"

namespace marrowin {

// One role of the work history. `start` and `end` are kept as written.
struct Experience {
  std::string company;
  std::string title;
  std::string location;
  std::string start;
  std::string end;
  std::vector<std::string> highlights;

  bool operator==(const Experience&) const = default;
};

struct Profile {
  std::string name;
  std::string email;
  std::string headline;
  std::string location;
  std::string summary;
  std::vector<std::string> links;
  std::vector<Experience> experience;
  std::vector<Education> education;
  std::vector<std::string> skills;
  std::vector<Language> languages;
  Preferences preferences;

  bool operator==(const Profile&) const = default;
};

// Whether a saved profile repeats the latest stored one. Nothing is trimmed
// or case-folded and order always counts: texts match byte for byte, lists
// entry by entry in order, and the salary floor by value (90000 == 90000.0).
inline bool profiles_equal(const Profile& a, const Profile& b) {
  return a == b;
}

template <>
struct RecordOf<Experience> {
  static constexpr std::string_view name = "Experience";
  static constexpr bool struct_default = true;
  static constexpr auto fields = std::tuple{
      field("company", &Experience::company),   field("title", &Experience::title),
      field("location", &Experience::location), field("start", &Experience::start),
      field("end", &Experience::end),           field("highlights", &Experience::highlights)};
};

template <>
struct RecordOf<Profile> {
  static constexpr std::string_view name = "Profile";
  static constexpr bool struct_default = true;
  static constexpr auto fields = std::tuple{field("name", &Profile::name),
                                            field("email", &Profile::email),
                                            field("headline", &Profile::headline),
                                            field("location", &Profile::location),
                                            field("summary", &Profile::summary),
                                            field("links", &Profile::links),
                                            field("experience", &Profile::experience),
                                            field("education", &Profile::education),
                                            field("skills", &Profile::skills),
                                            field("languages", &Profile::languages),
                                            field("preferences", &Profile::preferences)};
};

// Its JSON code is compiled once, in profile.cpp.
MARROWIN_EXTERN_JSON_CODE(Profile);

}  // namespace marrowin
