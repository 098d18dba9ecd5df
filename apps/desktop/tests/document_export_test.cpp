// Previews and exports of both documents through the typesetting worker,
// the refusals that write nothing, and tailoring a resume with the AI.
#include <gtest/gtest.h>

#include <fstream>

#include "apps/desktop/tests/document_fixtures.h"
#include "core/db/evaluations.h"
#include "core/records/json_io.h"
#include "docs/resume.h"

namespace marrowin {
namespace {

namespace fs = std::filesystem;

std::string file_start(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string start(5, '\0');
  in.read(start.data(), 5);
  return start;
}

std::string export_args(const std::string& job, const std::string& doc, const std::string& path) {
  JsonValue req = JsonValue::object();
  req["job_id"] = job == "null" ? JsonValue() : JsonValue(std::stoll(job));
  req["doc"] = parse_json(doc).release_value();
  req["template"] = "clean";
  req["path"] = path;
  JsonValue args = JsonValue::object();
  args["req"] = req;
  return json_text(args);
}

TEST(DocumentExport, ResumeRoundTripAndGateRefusal) {
  DocumentHarness h;
  h.store_profile();
  testing::TempFolder out;
  const std::string doc = json_text(to_json_value(base_resume(sample_profile())));
  const std::string path = (out.path() / "resume.pdf").string();

  const JsonValue exported = answer_value(h.call("resume_export", export_args("null", doc, path)));
  EXPECT_EQ(exported["path"], path);
  EXPECT_EQ(exported["ats"]["pages"], 1);
  EXPECT_TRUE(exported["ats"]["name_found"].get<bool>());
  EXPECT_EQ(file_start(path), "%PDF-");
  const JsonValue loaded = answer_value(h.call("resume_load"));
  EXPECT_EQ(loaded["exported_to"], path);
  EXPECT_EQ(loaded["doc"], parse_json(doc).release_value());

  // The readability report takes the evaluation's text keywords and stores nothing.
  const std::string job = h.add_job();
  ASSERT_TRUE(
      insert_evaluation(h.state().db, {.job_id = std::stoll(job),
                                       .profile_version = 1,
                                       .score = 70.0,
                                       .band = "Good Fit",
                                       .payload = R"({"keywords":["C++",3,null,"Kubernetes"]})",
                                       .model = "m"}));
  const JsonValue ats = answer_value(
      h.call("resume_ats", "{\"jobId\":" + job + R"(,"doc":)" + doc + R"(,"template":"clean"})"));
  EXPECT_EQ(ats["keywords"],
            parse_json(R"([{"keyword":"C++","found":true},{"keyword":"Kubernetes","found":false}])")
                .release_value());
  EXPECT_EQ(ats["pages"], 1);
  EXPECT_EQ(h.rows("resume_version"), 1);

  // The preview counts the same pages and shows the gate's findings.
  const std::string unsupported = R"({"name":"Ada Lovelace","skills":["Rust","Go"]})";
  const JsonValue preview = answer_value(
      h.call("resume_render", R"({"doc":)" + unsupported + R"(,"template":"modern"})"));
  EXPECT_EQ(preview["pages"].size(), 1u);
  EXPECT_EQ(preview["issues"].size(), 2u);

  const std::string blocked = (out.path() / "blocked.pdf").string();
  EXPECT_EQ(h.call("resume_export", export_args("null", unsupported, blocked)),
            "error: Fix these before exporting: “Rust” isn't one of your skills. “Go” isn't one of "
            "your skills.");
  EXPECT_FALSE(fs::exists(blocked));
  EXPECT_EQ(h.rows("resume_version"), 1);
}

TEST(DocumentExport, LetterRoundTripKeepsNotesAndRefusesUnsupportedNumbers) {
  DocumentHarness h;
  h.store_profile();
  const std::string job = h.add_job();
  testing::TempFolder out;
  const std::string notes =
      R"({"requirements":[],"review":{"verdict":"ready","overall":"ok","findings":[]},)"
      R"("changes":[],"declined":[],"written_at":"2024-01-01T00:00:00+00:00","model":"m"})";
  testing::exec(h.state().db,
                "INSERT INTO cover_letter (job_id, template, data, notes, created_at) VALUES (" +
                    job + ", 'clean', '{}', '" + notes + "', '2024-01-01T00:00:00+00:00')");
  const std::string letter =
      json_text(answer_value(h.call("letter_load", "{\"jobId\":" + job + "}"))["doc"]);
  const std::string path = (out.path() / "letter.pdf").string();

  EXPECT_EQ(h.call("letter_export", export_args(job, letter, path)), "ok: \"" + path + "\"");
  EXPECT_EQ(file_start(path), "%PDF-");
  const JsonValue loaded = answer_value(h.call("letter_load", "{\"jobId\":" + job + "}"));
  EXPECT_EQ(loaded["exported_to"], path);
  EXPECT_EQ(loaded["notes"]["model"], "m");

  const JsonValue preview = answer_value(h.call(
      "letter_render", "{\"jobId\":" + job + R"(,"doc":)" + letter + R"(,"template":"clean"})"));
  EXPECT_EQ(preview["pages"].size(), 1u);
  EXPECT_TRUE(preview["words"].is_number());

  // A letter that spills onto a second page is warned about last.
  JsonValue long_letter = parse_json(letter).release_value();
  long_letter["body"] = JsonValue::array();
  for (int paragraph = 0; paragraph < 80; ++paragraph) {
    long_letter["body"].push_back(
        "I have shipped systems software for years and I would bring that care to this role.");
  }
  const JsonValue spilled =
      answer_value(h.call("letter_render", "{\"jobId\":" + job + R"(,"doc":)" +
                                               json_text(long_letter) + R"(,"template":"clean"})"));
  ASSERT_GE(spilled["pages"].size(), 2u);
  EXPECT_EQ(spilled["issues"].back(),
            parse_json(R"({"severity":"warn","path":"length","message":"It runs to )" +
                       std::to_string(spilled["pages"].size()) +
                       R"( pages. A cover letter should fit on one."})")
                .release_value());

  JsonValue bold = parse_json(letter).release_value();
  bold["opening"] = "Sales rose 300% and costs fell 85%.";
  const std::string blocked = (out.path() / "blocked.pdf").string();
  EXPECT_EQ(h.call("letter_export", export_args(job, json_text(bold), blocked)),
            "error: Fix these before exporting: “300%” isn't in your profile or the posting. "
            "“85%” isn't in your profile or the posting.");
  EXPECT_FALSE(fs::exists(blocked));
  EXPECT_EQ(h.call("letter_export", export_args("999", letter, blocked)),
            "error: job 999 not found");
  EXPECT_EQ(h.rows("cover_letter"), 2);
}

TEST(DocumentExport, UnsafePathsAreRefusedAndNothingIsWritten) {
  DocumentHarness h;
  h.store_profile();
  const std::string job = h.add_job();
  const std::string resume = json_text(to_json_value(base_resume(sample_profile())));
  const std::string inside = (h.data_dir() / "marrowin.pdf").string();
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"resume.pdf", "choose a full path, starting at /"},
      {(h.data_dir().parent_path() / "resume.docx").string(), "the file name must end in .pdf"},
      {inside, "that folder holds Marrowin's own data"},
  };
  for (const auto& [path, reason] : cases) {
    EXPECT_EQ(h.call("resume_export", export_args("null", resume, path)),
              "error: Couldn't write " + path + ": " + reason);
    EXPECT_EQ(h.call("letter_export", export_args(job, "{}", path)),
              "error: Couldn't write " + path + ": " + reason);
    EXPECT_FALSE(fs::exists(path)) << path;
  }
  // The file system would write up to the NUL: a file without ".pdf".
  const testing::TempFolder out;
  const fs::path cut = out.path() / "resume";
  const std::string with_nul = cut.string() + std::string(1, '\0') + ".pdf";
  EXPECT_EQ(h.call("resume_export", export_args("null", resume, with_nul)),
            "error: A file path can't contain a NUL character.");
  EXPECT_EQ(h.call("letter_export", export_args(job, "{}", with_nul)),
            "error: A file path can't contain a NUL character.");
  EXPECT_FALSE(fs::exists(cut));
  EXPECT_EQ(h.rows("resume_version") + h.rows("cover_letter"), 0);
}

TEST(ResumeTailor, PlanAppliedToTheBaseResumeWithFindings) {
  testing::FakeAiServer server;
  DocumentHarness h;
  h.store_profile();
  const std::string job = h.add_job();
  h.use_fake_provider(server);
  server.reply(
      {.body = testing::openai_reply_body(
           R"({"summary":"Engineer who cut build times by 90%.","roles":[{"role_index":0,"bullets":[)"
           R"({"source_index":1,"text":"Ran the release train"}]}],"skills":["C++"],"rationale":"fit"})",
           "m-tailor")});
  const JsonValue result = answer_value(h.call("resume_tailor", "{\"jobId\":" + job + "}"));
  EXPECT_EQ(result["rationale"], "fit");
  EXPECT_EQ(result["summary_issues"][0]["severity"], "block");
  EXPECT_EQ(result["roles"][0]["omitted"],
            JsonValue::array({JsonValue::array({0, "Cut build times by 40%"})}));
  EXPECT_EQ(result["doc"]["experience"][0]["bullets"], JsonValue({"Ran the release train"}));
  EXPECT_EQ(testing::query_text(h.state().db, "SELECT kind || ':' || model FROM ai_call"),
            "tailor:m-tailor");
  EXPECT_EQ(h.rows("resume_version"), 0);

  server.reply({.body = testing::openai_reply_body(R"({"summary":"","roles":[],"skills":[]})")});
  EXPECT_EQ(h.call("resume_tailor", "{\"jobId\":" + job + "}"),
            "error: Unexpected tailoring shape: missing field `rationale`");
  EXPECT_EQ(h.rows("ai_call"), 2);

  Profile inexperienced = sample_profile();
  inexperienced.experience.clear();
  ASSERT_TRUE(insert_profile(h.state().db, 2, inexperienced));
  EXPECT_EQ(
      h.call("resume_tailor", "{\"jobId\":" + job + "}"),
      "error: Add your experience to your profile first. Tailoring only rearranges what's there.");
  ASSERT_TRUE(insert_profile(h.state().db, 3, sample_profile()));
  const std::string bare = h.add_job(std::string(79, 'x'));
  EXPECT_EQ(h.call("resume_tailor", "{\"jobId\":" + bare + "}"),
            "error: This posting has no description to tailor against.");
  EXPECT_EQ(server.requests().size(), 2u);
}

}  // namespace
}  // namespace marrowin
