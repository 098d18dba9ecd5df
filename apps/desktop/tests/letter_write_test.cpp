// The three-pass letter pipeline and the other AI-writing commands against a
// loopback provider: what is sent, announced, recorded and stored, and the
// refusals that send nothing.
#include <gtest/gtest.h>

#include "apps/desktop/tests/document_fixtures.h"

namespace marrowin {
namespace {

using testing::FakeAiServer;
using testing::openai_reply_body;

constexpr std::string_view kDraft =
    R"({"language":"en","recipient":[],"subject":"Systems Engineer","salutation":"Dear team,",)"
    R"("opening":"I build fast systems.","highlights":["Cut build times by 40%"],"body":["B"],)"
    R"("closing":"  ","requirements":[{"requirement":"C++","status":"matched","evidence":"Acme"}]})";
constexpr std::string_view kReview =
    R"({"verdict":"minor_fixes","overall":"Solid","findings":[{"area":"tone","quote":"",)"
    R"("problem":"flat","suggestion":"warmer"}]})";
constexpr std::string_view kRevision =
    R"({"language":"en","recipient":[],"subject":"Systems Engineer","salutation":"Dear team,",)"
    R"("opening":"I build fast, reliable systems.","highlights":["Cut build times by 40%"],)"
    R"("body":["B2"],"closing":"","requirements":[],"changes":["warmer opening"],"declined":[]})";

TEST(LetterWrite, ThreePassesAnnouncedRecordedAndStoredWithNotes) {
  FakeAiServer server;
  DocumentHarness h;
  h.store_profile();
  const std::string job = h.add_job();
  h.use_fake_provider(server);
  server.reply({.body = openai_reply_body(kDraft, "m-draft")});
  server.reply({.body = openai_reply_body(kReview, "m-review")});
  server.reply({.body = openai_reply_body(kRevision, "m-revise")});

  const JsonValue letter = answer_value(h.call("letter_write", "{\"jobId\":" + job + "}"));
  EXPECT_EQ(letter["doc"]["recipient"], JsonValue({"Hiring team", "Initech", "Berlin"}));
  EXPECT_EQ(letter["doc"]["closing"], "Kind regards,");
  EXPECT_EQ(letter["doc"]["opening"], "I build fast, reliable systems.");
  EXPECT_EQ(letter["template"], "clean");
  EXPECT_TRUE(letter["exported_to"].is_null());
  EXPECT_TRUE(letter["fit_warning"].is_null());
  // An empty requirement list in the revision keeps the draft's.
  EXPECT_EQ(letter["notes"]["requirements"][0]["requirement"], "C++");
  EXPECT_EQ(letter["notes"]["review"]["verdict"], "minor_fixes");
  EXPECT_EQ(letter["notes"]["changes"], JsonValue({"warmer opening"}));
  EXPECT_EQ(letter["notes"]["model"], "m-revise");

  EXPECT_EQ(h.events().events(),
            (std::vector<std::string>{
                "letter://progress {\"job_id\":" + job + ",\"stage\":\"drafting\"}",
                "letter://progress {\"job_id\":" + job + ",\"stage\":\"reviewing\"}",
                "letter://progress {\"job_id\":" + job + ",\"stage\":\"revising\"}"}));
  EXPECT_EQ(server.requests().size(), 3u);
  EXPECT_EQ(testing::query_text(h.state().db,
                                "SELECT group_concat(kind || ':' || job_id || ':' || model, ' ') "
                                "FROM (SELECT * FROM ai_call ORDER BY id)"),
            "cover_draft:" + job + ":m-draft cover_review:" + job +
                ":m-review cover_revise:" + job + ":m-revise");
  EXPECT_EQ(h.rows("cover_letter"), 1);
  EXPECT_EQ(parse_json(testing::query_text(h.state().db, "SELECT notes FROM cover_letter"))
                .release_value(),
            letter["notes"]);
  EXPECT_EQ(testing::query_text(h.state().db, "SELECT file_path FROM cover_letter"), "NULL");
  // The stored letter is what the editor loads next.
  const JsonValue loaded = answer_value(h.call("letter_load", "{\"jobId\":" + job + "}"));
  EXPECT_EQ(loaded["doc"], letter["doc"]);
  EXPECT_EQ(loaded["notes"], letter["notes"]);
}

void queue_three_passes(FakeAiServer& server) {
  for (std::string_view answer : {kDraft, kReview, kRevision}) {
    server.reply({.body = openai_reply_body(answer)});
  }
}

TEST(LetterWrite, DesignFollowsThePreviousLetterElseTheResume) {
  struct Case {
    std::optional<std::string> previous_letter;  // the stored template text
    std::optional<std::string> job_resume;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"modern", std::nullopt, "modern"},
      {"Modern", "modern", "clean"},
      {std::nullopt, "modern", "modern"},
      {std::nullopt, std::nullopt, "clean"},
  };
  for (const Case& c : cases) {
    FakeAiServer server;
    DocumentHarness h;
    h.store_profile();
    const std::string job = h.add_job();
    h.use_fake_provider(server);
    if (c.previous_letter) {
      testing::exec(h.state().db,
                    "INSERT INTO cover_letter (job_id, template, data, created_at) VALUES (" + job +
                        ", '" + *c.previous_letter + "', '{}', '2024-01-01T00:00:00+00:00')");
    }
    if (c.job_resume) {
      testing::exec(h.state().db,
                    "INSERT INTO resume_version (job_id, template, data, created_at) VALUES (" +
                        job + ", '" + *c.job_resume +
                        R"(', '{"name":"Tailored Ada"}', '2024-01-01T00:00:00+00:00'))");
    }
    queue_three_passes(server);
    const JsonValue letter = answer_value(h.call("letter_write", "{\"jobId\":" + job + "}"));
    EXPECT_EQ(letter["template"], c.expected) << c.previous_letter.value_or("-");
    EXPECT_EQ(letter["doc"]["name"], c.job_resume ? "Tailored Ada" : "Ada Lovelace");
  }
}

TEST(LetterWrite, AFailedPassEndsTheRunWithItsUsageRowsAndNoLetter) {
  FakeAiServer server;
  DocumentHarness h;
  h.store_profile();
  const std::string job = h.add_job();
  h.use_fake_provider(server);
  server.reply({.body = openai_reply_body(kDraft)});
  server.reply({.status = 429, .body = "{}"});

  EXPECT_EQ(h.call("letter_write", "{\"jobId\":" + job + "}"),
            "error: rate limited by the provider; try again shortly");
  EXPECT_EQ(h.events().events().back(),
            "letter://progress {\"job_id\":" + job + ",\"stage\":\"reviewing\"}");
  EXPECT_EQ(h.rows("ai_call"), 1);
  EXPECT_EQ(h.rows("cover_letter"), 0);

  server.reply({.body = openai_reply_body(R"({"recipient":"Initech"})")});
  const std::string wrong_shape = h.call("letter_write", "{\"jobId\":" + job + "}");
  EXPECT_EQ(wrong_shape.rfind("error: Unexpected draft shape: invalid type: string \"Initech\"", 0),
            0u)
      << wrong_shape;
  EXPECT_EQ(h.rows("ai_call"), 2) << "the answered pass keeps its usage row";
  EXPECT_EQ(h.rows("cover_letter"), 0);
}

TEST(AiWriting, RefusalsSendNothing) {
  Profile nameless = sample_profile();
  nameless.name = "   ";
  Profile inexperienced = sample_profile();
  inexperienced.experience.clear();
  const std::string posting_79(79, 'x');
  struct Case {
    std::string label;
    Profile profile;
    std::string description;
    Provider provider;  // at the fake server; Anthropic is given no key
    bool configured;
    std::string command;
    std::string extra_args;
    std::string expected;
    std::size_t announced;  // progress events sent before the refusal
  };
  const std::vector<Case> cases = {
      {"letter without experience", inexperienced, "", Provider::Ollama, true, "letter_write", "",
       "Add your experience to your profile first. The letter is built only from what's there.", 0},
      {"letter for a 79-byte posting", sample_profile(), "  " + posting_79 + "\n", Provider::Ollama,
       true, "letter_write", "", "This posting has no description to write a letter for.", 0},
      // The settings are read by each pass, after its announcement.
      {"letter without a provider", sample_profile(), kPosting, Provider::Ollama, false,
       "letter_write", "", "Choose an AI provider in Settings first.", 1},
      {"message without a name", nameless, kPosting, Provider::Ollama, true, "followup_draft",
       R"(,"action":"reply","notes":"")",
       "Add your profile first so the message can sound like you.", 0},
      {"message without a provider", sample_profile(), kPosting, Provider::Ollama, false,
       "followup_draft", R"(,"action":"thank_you","notes":"")",
       "Choose an AI provider in Settings first.", 0},
      {"message without a key", sample_profile(), kPosting, Provider::Anthropic, true,
       "followup_draft", R"(,"action":"follow_up","notes":"")",
       "an API key is required for Anthropic", 0},
  };
  for (const Case& c : cases) {
    FakeAiServer server;
    DocumentHarness h;
    h.store_profile(c.profile);
    const std::string job = h.add_job(c.description);
    if (c.configured)
      h.use_fake_provider(server, c.provider);
    EXPECT_EQ(h.call(c.command, "{\"jobId\":" + job + c.extra_args + "}"), "error: " + c.expected)
        << c.label;
    EXPECT_TRUE(server.requests().empty()) << c.label;
    EXPECT_EQ(h.events().events().size(), c.announced) << c.label;
    EXPECT_EQ(h.rows("ai_call"), 0) << c.label;
  }
}

TEST(AiWriting, FollowUpMessageIsDraftedFromTheNewestTouches) {
  FakeAiServer server;
  DocumentHarness h;
  h.store_profile();
  const std::string job = h.add_job();
  h.use_fake_provider(server);
  for (int day = 1; day <= 7; ++day) {
    ASSERT_EQ(h.call("followup_log", "{\"jobId\":" + job +
                                         R"(,"kind":"follow_up","channel":"email","note":"n)" +
                                         std::to_string(day) + "\"}")
                  .rfind("ok: ", 0),
              0u);
  }
  server.reply({.body = openai_reply_body(R"({"subject":"Checking in","body":"Hello"})", "m-msg")});
  EXPECT_EQ(h.call("followup_draft",
                   "{\"jobId\":" + job + R"(,"action":"follow_up","notes":"met at the fair"})"),
            R"(ok: {"subject":"Checking in","body":"Hello"})");
  const std::string sent = server.requests().at(0).body;
  EXPECT_NE(sent.find("met at the fair"), std::string::npos);
  EXPECT_NE(sent.find(") n7"), std::string::npos);
  EXPECT_NE(sent.find(") n3"), std::string::npos);
  EXPECT_EQ(sent.find(") n2"), std::string::npos) << "only the five newest touches are sent";
  EXPECT_EQ(testing::query_text(h.state().db, "SELECT kind || ':' || model FROM ai_call"),
            "follow_up_draft:m-msg");

  server.reply({.body = openai_reply_body(R"({"subject":"S"})")});
  EXPECT_EQ(h.call("followup_draft", "{\"jobId\":" + job + R"(,"action":"reply","notes":""})"),
            "error: Unexpected message shape: missing field `body`");
  EXPECT_EQ(h.rows("ai_call"), 2);
}

}  // namespace
}  // namespace marrowin
