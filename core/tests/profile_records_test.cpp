// The candidate profile and its entries: the written form, the value,
// argument and text readers with their defaults and error texts, and the
// equality that decides whether a saved profile is a new version.
#include <gtest/gtest.h>

#include <functional>

#include "core/records/json_io.h"
#include "core/records/profile.h"
#include "core/tests/record_outcome.h"

namespace marrowin {
namespace {

using namespace test;

const std::string kDefaultPreferences =
    R"({"target_roles":[],"locations":[],"remote_ok":false,"relocation_ok":false,)"
    R"("salary_floor":null,"salary_currency":"","work_authorization":"",)"
    R"("needs_sponsorship":false,"career_goals":[],"energizing":[],"draining":[],)"
    R"("deal_breakers":[]})";

const std::string kEmptyProfile =
    R"({"name":"","email":"","headline":"","location":"","summary":"","links":[],)"
    R"("experience":[],"education":[],"skills":[],"languages":[],"preferences":)" +
    kDefaultPreferences + "}";

Profile full_profile() {
  Profile profile;
  profile.name = "Zoë \"Z\" Doe";
  profile.email = "zoe@example.com";
  profile.headline = "Engineer\\Writer";
  profile.location = "Berlin/Remote";
  profile.summary = "Line one\nline two ";
  profile.links = {"https://example.com", "https://example.org"};
  profile.experience = {{"Acme", "Dev", "Paris", "2019", "now", {"Shipped X", "Led Y"}},
                        {"Beta", "Intern", "", "2018", "2019", {}}};
  profile.education = {{"Uni", "BSc", "2016", "2019"}, {"School", "", "", ""}};
  profile.skills = {"C++", "SQL"};
  profile.languages = {{"English", "C1"}, {"German", ""}};
  profile.preferences.target_roles = {"Engineer"};
  profile.preferences.locations = {"Berlin"};
  profile.preferences.remote_ok = true;
  profile.preferences.salary_floor = 90000;
  profile.preferences.salary_currency = "EUR";
  profile.preferences.work_authorization = "EU citizen";
  profile.preferences.needs_sponsorship = true;
  profile.preferences.career_goals = {"Lead"};
  profile.preferences.energizing = {"Puzzles"};
  profile.preferences.draining = {"Meetings"};
  profile.preferences.deal_breakers = {"Travel", "On call"};
  return profile;
}

TEST(ProfileWriter, WritesEveryKeyInDeclaredOrder) {
  EXPECT_EQ(to_json_text(Profile{}), kEmptyProfile);
  EXPECT_EQ(to_json_text(Preferences{}), kDefaultPreferences);
  EXPECT_EQ(
      to_json_text(full_profile()),
      R"({"name":"Zoë \"Z\" Doe","email":"zoe@example.com","headline":"Engineer\\Writer",)"
      R"("location":"Berlin/Remote","summary":"Line one\nline two ",)"
      R"("links":["https://example.com","https://example.org"],)"
      R"("experience":[{"company":"Acme","title":"Dev","location":"Paris","start":"2019",)"
      R"("end":"now","highlights":["Shipped X","Led Y"]},{"company":"Beta","title":"Intern",)"
      R"("location":"","start":"2018","end":"2019","highlights":[]}],)"
      R"("education":[{"institution":"Uni","degree":"BSc","start":"2016","end":"2019"},)"
      R"({"institution":"School","degree":"","start":"","end":""}],"skills":["C++","SQL"],)"
      R"("languages":[{"name":"English","level":"C1"},{"name":"German","level":""}],)"
      R"("preferences":{"target_roles":["Engineer"],"locations":["Berlin"],"remote_ok":true,)"
      R"("relocation_ok":false,"salary_floor":90000.0,"salary_currency":"EUR",)"
      R"("work_authorization":"EU citizen","needs_sponsorship":true,"career_goals":["Lead"],)"
      R"("energizing":["Puzzles"],"draining":["Meetings"],"deal_breakers":["Travel","On call"]}})");

  Preferences unbounded;
  unbounded.salary_floor = std::numeric_limits<double>::infinity();
  EXPECT_EQ(to_json_text(unbounded), kDefaultPreferences);
}

TEST(ProfileWriter, ValueWriterListsKeysInByteOrder) {
  EXPECT_EQ(json_text(to_json_value(Profile{})),
            R"({"education":[],"email":"","experience":[],"headline":"","languages":[],)"
            R"("links":[],"location":"","name":"","preferences":{"career_goals":[],)"
            R"("deal_breakers":[],"draining":[],"energizing":[],"locations":[],)"
            R"("needs_sponsorship":false,"relocation_ok":false,"remote_ok":false,)"
            R"("salary_currency":"","salary_floor":null,"target_roles":[],)"
            R"("work_authorization":""},"skills":[],"summary":""})");
  ResumeEducation school{"Uni", "BSc", "2016", "2019"};
  const std::string stored = json_text(to_json_value(school));
  EXPECT_EQ(stored, R"({"degree":"BSc","end":"2019","institution":"Uni","start":"2016"})");
  EXPECT_EQ(value_outcome<ResumeEducation>(stored),
            R"(ok: {"institution":"Uni","degree":"BSc","start":"2016","end":"2019"})");
}

TEST(ProfileReader, DefaultsFormsAndErrors) {
  const Case cases[] = {
      {"{}", "ok: " + kEmptyProfile},
      {"[]", "ok: " + kEmptyProfile},
      {R"({"preferences":{}})", "ok: " + kEmptyProfile},
      {R"(["Ann"])", ok_changed(kEmptyProfile, R"("name":"")", R"("name":"Ann")")},
      {R"({"Name":"x","SKILLS":["y"],"extra":{"deep":[null,{}]}})", "ok: " + kEmptyProfile},
      {R"({"links":["a",""]})", ok_changed(kEmptyProfile, R"("links":[])", R"("links":["a",""])")},
      {R"({"name":null})", "invalid type: null, expected a string"},
      {R"({"summary":["x"]})", "invalid type: sequence, expected a string"},
      {R"({"links":null})", "invalid type: null, expected a sequence"},
      {R"({"skills":[1]})", "invalid type: integer `1`, expected a string"},
      {R"({"experience":null})", "invalid type: null, expected a sequence"},
      {R"({"experience":{}})", "invalid type: map, expected a sequence"},
      {R"({"experience":[null]})", "invalid type: null, expected struct Experience"},
      {R"({"education":["Uni"]})", R"(invalid type: string "Uni", expected struct Education)"},
      {R"({"languages":[3]})", "invalid type: integer `3`, expected struct Language"},
      {R"({"preferences":null})", "invalid type: null, expected struct Preferences"},
      {R"("Ann")", R"(invalid type: string "Ann", expected struct Profile)"},
      {"null", "invalid type: null, expected struct Profile"},
      // Keys are visited in byte order: `email` sorts before `name`.
      {R"({"name":1,"email":2})", "invalid type: integer `2`, expected a string"},
      {R"(["a","","","","",[],[],[],[],[],{}])",
       ok_changed(kEmptyProfile, R"("name":"")", R"("name":"a")")},
      {R"(["a","","","","",[],[],[],[],[],{},1])",
       "invalid length 12, expected fewer elements in array"},
      {R"(["a","","","","",[],[],[],[],[],null,1])",
       "invalid type: null, expected struct Preferences"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(value_outcome<Profile>(c.input), c.outcome) << c.input;
}

TEST(ProfileReader, ExperienceEntries) {
  constexpr std::string_view kEmptyRole =
      R"({"company":"","title":"","location":"","start":"","end":"","highlights":[]})";
  const Case cases[] = {
      {"[{}]", "ok: [" + std::string(kEmptyRole) + "]"},
      {"[]", "ok: []"},
      {R"([["Acme","Dev"]])",
       R"(ok: [{"company":"Acme","title":"Dev","location":"","start":"","end":"",)"
       R"("highlights":[]}])"},
      {R"([{"highlights":["a","b"],"end":"x","Company":"y"}])",
       R"(ok: [{"company":"","title":"","location":"","start":"","end":"x",)"
       R"("highlights":["a","b"]}])"},
      {R"([["a","b","c","d","e",[],"x"]])", "invalid length 7, expected fewer elements in array"},
      {R"([["a","b","c","d","e",null]])", "invalid type: null, expected a sequence"},
      {R"([{"start":2019}])", "invalid type: integer `2019`, expected a string"},
      {R"([{"highlights":[true]}])", "invalid type: boolean `true`, expected a string"},
      {R"([{},"Acme"])", R"(invalid type: string "Acme", expected struct Experience)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(value_outcome<std::vector<Experience>>(c.input), c.outcome) << c.input;
  }
}

TEST(ProfileReader, EducationAndLanguageEntries) {
  constexpr std::string_view kEmptySchool = R"({"institution":"","degree":"","start":"","end":""})";
  const Case schools[] = {
      {"[{}]", "ok: [" + std::string(kEmptySchool) + "]"},
      {"[{},{}]", "ok: [" + std::string(kEmptySchool) + "," + std::string(kEmptySchool) + "]"},
      {"[[]]", "ok: [" + std::string(kEmptySchool) + "]"},
      {R"([{"Institution":"Uni"}])", "ok: [" + std::string(kEmptySchool) + "]"},
      {R"([{"institution":"Uni","gpa":"3.9"}])",
       R"(ok: [{"institution":"Uni","degree":"","start":"","end":""}])"},
      {R"([["Uni","BSc"]])", R"(ok: [{"institution":"Uni","degree":"BSc","start":"","end":""}])"},
      {R"([["a","b","c","d","e"]])", "invalid length 5, expected fewer elements in array"},
      {R"([{"institution":null}])", "invalid type: null, expected a string"},
      {R"([{"start":2016}])", "invalid type: integer `2016`, expected a string"},
      {R"([{"institution":1,"degree":2}])", "invalid type: integer `2`, expected a string"},
      {"null", "invalid type: null, expected a sequence"},
      {"{}", "invalid type: map, expected a sequence"},
  };
  for (const auto& c : schools) {
    EXPECT_EQ(value_outcome<std::vector<Education>>(c.input), c.outcome) << c.input;
  }
  EXPECT_EQ(value_outcome<ResumeEducation>(R"("Uni")"),
            R"(invalid type: string "Uni", expected struct ResumeEducation)");

  const Case languages[] = {
      {R"([["English","C1"]])", R"(ok: [{"name":"English","level":"C1"}])"},
      {R"([{"level":"B2"},[]])", R"(ok: [{"name":"","level":"B2"},{"name":"","level":""}])"},
      {R"([["English","C1","x"]])", "invalid length 3, expected fewer elements in array"},
      {R"([{"name":"English","level":null}])", "invalid type: null, expected a string"},
      {R"(["English"])", R"(invalid type: string "English", expected struct Language)"},
  };
  for (const auto& c : languages) {
    EXPECT_EQ(value_outcome<std::vector<Language>>(c.input), c.outcome) << c.input;
  }
}

TEST(ProfileReader, Preferences) {
  const Case cases[] = {
      {"{}", "ok: " + kDefaultPreferences},
      {"[]", "ok: " + kDefaultPreferences},
      {R"({"Remote_OK":true,"notes":"x"})", "ok: " + kDefaultPreferences},
      {R"({"salary_floor":null})", "ok: " + kDefaultPreferences},
      {R"({"salary_floor":90000})",
       ok_changed(kDefaultPreferences, R"("salary_floor":null)", R"("salary_floor":90000.0)")},
      {R"({"salary_floor":-5})",
       ok_changed(kDefaultPreferences, R"("salary_floor":null)", R"("salary_floor":-5.0)")},
      {R"({"salary_floor":1.5e5})",
       ok_changed(kDefaultPreferences, R"("salary_floor":null)", R"("salary_floor":150000.0)")},
      {R"([["Engineer"],[],true])",
       ok_changed(kDefaultPreferences, R"("target_roles":[],"locations":[],"remote_ok":false)",
                  R"("target_roles":["Engineer"],"locations":[],"remote_ok":true)")},
      {R"([[],[],false,false,null,"EUR"])",
       ok_changed(kDefaultPreferences, R"("salary_currency":"")", R"("salary_currency":"EUR")")},
      {R"({"salary_floor":"90000"})", R"(invalid type: string "90000", expected f64)"},
      {R"({"remote_ok":null})", "invalid type: null, expected a boolean"},
      {R"({"remote_ok":1})", "invalid type: integer `1`, expected a boolean"},
      {R"({"needs_sponsorship":"true"})", R"(invalid type: string "true", expected a boolean)"},
      {R"({"work_authorization":["EU citizen"]})", "invalid type: sequence, expected a string"},
      {R"({"salary_currency":null})", "invalid type: null, expected a string"},
      {R"({"target_roles":"Engineer"})", R"(invalid type: string "Engineer", expected a sequence)"},
      {R"({"target_roles":[1]})", "invalid type: integer `1`, expected a string"},
      {R"({"deal_breakers":null})", "invalid type: null, expected a sequence"},
      // Byte order decides between two faults, whatever the order given.
      {R"({"target_roles":1,"career_goals":2})", "invalid type: integer `2`, expected a sequence"},
      {R"({"salary_floor":"x","salary_currency":3})",
       "invalid type: integer `3`, expected a string"},
      {R"([[],[],false,false,null,"","",false,[],[],[],[],[]])",
       "invalid length 13, expected fewer elements in array"},
      {R"([[],[],false,false,"x"])", R"(invalid type: string "x", expected f64)"},
      {"true", "invalid type: boolean `true`, expected struct Preferences"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(value_outcome<Preferences>(c.input), c.outcome) << c.input;
  }
}

TEST(ProfileTextReader, DuplicatesPositionsAndTrailingText) {
  const Case cases[] = {
      {" \t\r\n{}\n\n", "ok: " + kEmptyProfile},
      {"{\n  \"name\": \"Ann\"\n}\n", ok_changed(kEmptyProfile, R"("name":"")", R"("name":"Ann")")},
      {R"(["Ann"])", ok_changed(kEmptyProfile, R"("name":"")", R"("name":"Ann")")},
      {"", "EOF while parsing a value at line 1 column 0"},
      {"  \n ", "EOF while parsing a value at line 2 column 1"},
      {R"({"name":"a","name":"b"})", "duplicate field `name` at line 1 column 20"},
      {R"({"preferences":{"salary_floor":null,"salary_floor":1}})",
       "duplicate field `salary_floor` at line 1 column 52"},
      {R"({"experience":[{"company":"a","company":"b"}]})",
       "duplicate field `company` at line 1 column 41"},
      {R"({"education":[{"end":"","end":""}]})", "duplicate field `end` at line 1 column 31"},
      {R"({"languages":[{"level":"","level":""}]})", "duplicate field `level` at line 1 column 35"},
      // The text reader meets keys in text order: `name` is the first fault.
      {R"({"name":1,"email":2})",
       "invalid type: integer `1`, expected a string at line 1 column 10"},
      {"{\"email\":null}", "invalid type: null, expected a string at line 1 column 14"},
      {"{} x", "trailing characters at line 1 column 4"},
      {R"(["a","","","","",[],[],[],[],[],{},1])", "trailing characters at line 1 column 36"},
      {R"({"experience":[["a","b","c","d","e",[],"x"]]})",
       "trailing characters at line 1 column 40"},
      {R"({"education":[["a","b","c","d","e"]]})", "trailing characters at line 1 column 32"},
      {R"({"languages":[["English","C1","x"]]})", "trailing characters at line 1 column 31"},
      {R"({"extra":[1,}"])", "expected value at line 1 column 13"},
      {R"({"experience":{}})", "invalid type: map, expected a sequence at line 1 column 15"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(text_outcome<Profile>(c.input), c.outcome) << c.input;
}

TEST(ProfileArgument, ReadsTheSaveProfileArgument) {
  const Case cases[] = {
      {R"({"preferences":{"salary_floor":null}})", "ok: " + kEmptyProfile},
      {R"({"name":null})",
       "invalid args `profile` for command `save_profile`: invalid type: null, expected a string"},
      {R"({"experience":[["a"],7]})",
       "invalid args `profile` for command `save_profile`: "
       "invalid type: integer `7`, expected struct Experience"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(arg_outcome<Profile>(c.input, "profile", "save_profile"), c.outcome) << c.input;
  }
  auto absent = take_arg<Profile>(JsonValue::object(), "profile", "save_profile");
  ASSERT_FALSE(absent);
  EXPECT_EQ(absent.error(),
            "invalid args `profile` for command `save_profile`: "
            "command save_profile missing required key profile");
}

TEST(ProfileRoundTrip, EveryReaderGivesBackWhatTheWritersWrote) {
  for (const Profile& profile : {Profile{}, full_profile()}) {
    const std::string text = to_json_text(profile);
    auto from_text = read_text<Profile>(text);
    ASSERT_TRUE(from_text) << from_text.error().message;
    EXPECT_TRUE(profiles_equal(*from_text, profile)) << text;

    const JsonValue value = to_json_value(profile);
    auto from_value = read_value<Profile>(value);
    ASSERT_TRUE(from_value) << from_value.error().message;
    EXPECT_TRUE(profiles_equal(*from_value, profile)) << text;

    JsonValue args = JsonValue::object();
    args["profile"] = value;
    auto from_arg = take_arg<Profile>(args, "profile", "save_profile");
    ASSERT_TRUE(from_arg) << from_arg.error();
    EXPECT_TRUE(profiles_equal(*from_arg, profile)) << text;
  }
}

TEST(ProfileEquality, OrderCaseAndSpacesCountNumbersByValue) {
  struct Change {
    const char* what;
    std::function<void(Profile&)> apply;
    bool still_equal;
  };
  const Change changes[] = {
      {"nothing", [](Profile&) {}, true},
      {"floor 90000 as 90000.0", [](Profile& p) { p.preferences.salary_floor = 90000.0; }, true},
      {"floor removed", [](Profile& p) { p.preferences.salary_floor.reset(); }, false},
      {"skills swapped", [](Profile& p) { std::swap(p.skills[0], p.skills[1]); }, false},
      {"roles swapped", [](Profile& p) { std::swap(p.experience[0], p.experience[1]); }, false},
      {"highlights swapped",
       [](Profile& p) { std::swap(p.experience[0].highlights[0], p.experience[0].highlights[1]); },
       false},
      {"schools swapped", [](Profile& p) { std::swap(p.education[0], p.education[1]); }, false},
      {"summary trailing space", [](Profile& p) { p.summary += " "; }, false},
      {"company case", [](Profile& p) { p.experience[0].company = "ACME"; }, false},
      {"language trailing space", [](Profile& p) { p.languages[0].name += " "; }, false},
      {"degree changed", [](Profile& p) { p.education[0].degree = "MSc"; }, false},
      {"deal-breakers swapped",
       [](Profile& p) {
         std::swap(p.preferences.deal_breakers[0], p.preferences.deal_breakers[1]);
       },
       false},
      {"link added", [](Profile& p) { p.links.push_back(""); }, false},
      {"relocation flipped", [](Profile& p) { p.preferences.relocation_ok = true; }, false},
      {"authorization changed", [](Profile& p) { p.preferences.work_authorization = "EU Citizen"; },
       false},
  };
  const Profile base = full_profile();
  for (const auto& change : changes) {
    Profile changed = base;
    change.apply(changed);
    EXPECT_EQ(profiles_equal(base, changed), change.still_equal) << change.what;
    EXPECT_EQ(profiles_equal(changed, base), change.still_equal) << change.what;
  }
  EXPECT_TRUE(profiles_equal(Profile{}, Profile{}));
}

}  // namespace
}  // namespace marrowin
