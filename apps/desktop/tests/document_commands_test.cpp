// Loading and saving resumes and letters through the commands, on a real
// database: which version wins, what falls back to the profile, and what a
// save carries over.
#include <gtest/gtest.h>

#include "apps/desktop/tests/document_fixtures.h"
#include "core/db/evaluations.h"
#include "core/records/json_io.h"
#include "docs/factgate.h"
#include "docs/resume.h"

namespace marrowin {
namespace {

TEST(ResumeCommands, LoadFallsBackFromJobToBaseToProfile) {
  DocumentHarness h;
  const std::string job = h.add_job();
  // Nothing stored at all: the base resume of an empty profile.
  EXPECT_EQ(h.call("resume_load"),
            R"(ok: {"doc":{"name":"","headline":"","contact":[],"summary":"",)"
            R"("experience":[],"education":[],"skills":[],"languages":[],"paper":"a4"},)"
            R"("template":"clean","saved_at":null,"exported_to":null})");
  h.store_profile();
  EXPECT_EQ(answer_value(h.call("resume_load", "{\"jobId\":" + job + "}"))["doc"]["name"],
            "Ada Lovelace");

  const std::string base_id =
      h.call("resume_save", R"({"jobId":null,"doc":{"name":"Base"},"template":"modern"})");
  ASSERT_EQ(base_id, "ok: 1");
  const JsonValue base = answer_value(h.call("resume_load"));
  EXPECT_EQ(base["doc"]["name"], "Base");
  EXPECT_EQ(base["template"], "modern");
  EXPECT_EQ(base["saved_at"],
            testing::query_text(h.state().db, "SELECT created_at FROM resume_version"));
  // A job without versions of its own shows the base, as not saved for it.
  const JsonValue fallback = answer_value(h.call("resume_load", "{\"jobId\":" + job + "}"));
  EXPECT_EQ(fallback["doc"]["name"], "Base");
  EXPECT_TRUE(fallback["saved_at"].is_null());

  EXPECT_EQ(
      h.call(
          "resume_save",
          "{\"jobId\":" + job +
              R"(,"doc":{"name":"Tailored","experience":[{"company":"Acme","bullets":["b"]}]},"template":"Modern"})"),
      "error: invalid args `template` for command `resume_save`: unknown variant `Modern`, "
      "expected `clean` or `modern`");
  EXPECT_EQ(
      h.call(
          "resume_save",
          "{\"jobId\":" + job +
              R"(,"doc":{"name":"Tailored","experience":[{"company":"Acme","bullets":["b"]}]},"template":"clean"})"),
      "ok: 2");
  const std::string stored =
      testing::query_text(h.state().db, "SELECT data FROM resume_version WHERE id = 2");
  EXPECT_LT(stored.find("\"contact\""), stored.find("\"name\""));
  EXPECT_LT(stored.find("\"bullets\""), stored.find("\"company\""));
  EXPECT_EQ(answer_value(h.call("resume_load", "{\"jobId\":" + job + "}"))["doc"]["name"],
            "Tailored");

  // A newest job version that does not read goes to the profile, not to older versions.
  testing::exec(h.state().db, "UPDATE resume_version SET data = '42' WHERE id = 2");
  EXPECT_EQ(answer_value(h.call("resume_load", "{\"jobId\":" + job + "}"))["doc"]["name"],
            "Ada Lovelace");
}

TEST(ResumeCommands, LoadedRolesFollowTheProfileSoTheFactGatePassesThem) {
  DocumentHarness h;
  h.store_profile();
  ResumeDoc saved = base_resume(sample_profile());
  saved.experience[0].bullets = {"Ran the release train"};
  JsonValue args = JsonValue::object();
  args["jobId"] = JsonValue();
  args["doc"] = to_json_value(saved);
  args["template"] = "clean";
  ASSERT_EQ(h.call("resume_save", json_text(args)), "ok: 1");

  // The role is retitled, redated and moved in the profile afterwards.
  Profile changed = sample_profile();
  changed.experience[0].title = "Senior Engineer";
  changed.experience[0].start = "2019";
  changed.experience[0].location = "Remote";
  ASSERT_TRUE(insert_profile(h.state().db, 2, changed));

  const JsonValue loaded = answer_value(h.call("resume_load"));
  const JsonValue& role = loaded["doc"]["experience"][0];
  EXPECT_EQ(role["company"], "Acme");
  EXPECT_EQ(role["title"], "Senior Engineer");
  EXPECT_EQ(role["start"], "2019");
  EXPECT_EQ(role["end"], "2024");
  EXPECT_EQ(role["location"], "Remote");
  EXPECT_EQ(role["bullets"], parse_json(R"(["Ran the release train"])").release_value());
  EXPECT_FALSE(loaded["saved_at"].is_null()) << "still the saved version";
  const ResumeDoc doc = read_value<ResumeDoc>(loaded["doc"]).release_value();
  EXPECT_TRUE(fact_gate(doc, changed).empty());
}

TEST(LetterCommands, FreshLetterIsAddressedToTheJobAndSavesCarryNotesOver) {
  DocumentHarness h;
  h.store_profile();
  const std::string job = h.add_job(kPosting, "  ");
  EXPECT_EQ(h.call("letter_load", R"({"jobId":999})"), "error: job 999 not found");

  const JsonValue fresh = answer_value(h.call("letter_load", "{\"jobId\":" + job + "}"));
  EXPECT_EQ(fresh["doc"]["recipient"], JsonValue({"Hiring team", "Initech"}));
  EXPECT_EQ(fresh["doc"]["salutation"], "Dear Initech hiring team,");
  EXPECT_EQ(fresh["doc"]["closing"], "Kind regards,");
  EXPECT_EQ(fresh["doc"]["name"], "Ada Lovelace");
  EXPECT_EQ(fresh["template"], "clean");
  EXPECT_TRUE(fresh["notes"].is_null() && fresh["saved_at"].is_null() &&
              fresh["exported_to"].is_null());
  EXPECT_EQ(h.rows("cover_letter"), 0) << "loading writes nothing";

  // The pipeline's notes travel from version to version.
  const std::string notes =
      R"({"requirements":[],"review":{"verdict":"ready","overall":"ok","findings":[]},)"
      R"("changes":[],"declined":[],"written_at":"2024-01-01T00:00:00+00:00","model":"m"})";
  testing::exec(h.state().db,
                "INSERT INTO cover_letter (job_id, template, data, notes, created_at) VALUES (" +
                    job + ", 'modern', '{}', '" + notes + "', '2024-01-01T00:00:00+00:00')");
  const std::string save =
      "{\"jobId\":" + job + R"(,"doc":{"subject":"Hello"},"template":"clean"})";
  EXPECT_EQ(h.call("letter_save", save), "ok: 2");
  EXPECT_EQ(h.call("letter_save", save), "ok: 3");
  const std::string stored_notes = json_text(parse_json(notes).release_value());
  EXPECT_EQ(testing::query_int(h.state().db,
                               "SELECT COUNT(*) FROM cover_letter WHERE id > 1 AND notes = '" +
                                   stored_notes + "'"),
            2);
  const JsonValue saved = answer_value(h.call("letter_load", "{\"jobId\":" + job + "}"));
  EXPECT_EQ(saved["doc"]["subject"], "Hello");
  EXPECT_EQ(saved["notes"]["model"], "m");
  EXPECT_EQ(saved["saved_at"],
            testing::query_text(h.state().db, "SELECT created_at FROM cover_letter WHERE id = 3"));

  // A newest letter that does not read is as good as none.
  testing::exec(h.state().db, "UPDATE cover_letter SET data = '\"text\"' WHERE id = 3");
  EXPECT_EQ(answer_value(h.call("letter_load", "{\"jobId\":" + job + "}"))["doc"]["subject"], "");
}

TEST(LetterCommands, FitWarningFollowsTheExperienceScore) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"49.6", "50"}, {"12", "12"}, {"42.5", "42"}, {"43.5", "44"},
      {"50", ""},     {"87", ""},   {"\"30\"", ""}, {"-1e20", "-1" + std::string(20, '0')}};
  for (const auto& [score, shown] : cases) {
    DocumentHarness h;
    h.store_profile();
    const std::string job = h.add_job();
    const std::string payload = R"({"dimensions":{"experience":{"score":)" + score + "}}}";
    ASSERT_TRUE(insert_evaluation(h.state().db, {.job_id = std::stoll(job),
                                                 .profile_version = 1,
                                                 .score = 40.0,
                                                 .band = "Weak Fit",
                                                 .payload = payload,
                                                 .model = "m"}));
    const JsonValue warning =
        answer_value(h.call("letter_load", "{\"jobId\":" + job + "}"))["fit_warning"];
    if (shown.empty()) {
      EXPECT_TRUE(warning.is_null()) << score;
    } else {
      EXPECT_EQ(warning,
                "Your experience match for this role scored " + shown +
                    ". The letter will have to bridge a lot, so check that it's worth applying.")
          << score;
    }
  }
}

}  // namespace
}  // namespace marrowin
