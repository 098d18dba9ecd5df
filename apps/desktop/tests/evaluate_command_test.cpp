// Scoring a job with the AI, against a loopback stand-in for the provider.
#include <gtest/gtest.h>

#include "ai/testing/fake_ai_server.h"
#include "apps/desktop/tests/command_harness.h"
#include "core/json/writer.h"

namespace marrowin {
namespace {

constexpr const char* kAnswer = R"({"summary":"Solid","score":99,
  "gates":{"eligibility":{"verdict":"PASS","note":"ok"},"language":{"verdict":"PASS","note":"ok"},
           "location":{"verdict":"FLAG","note":"hybrid"}},
  "dimensions":{"technical":{"score":80,"rationale":"t"},"experience":{"score":70,"rationale":"e"},
                "behavioral":{"score":60,"rationale":"b"},"career":{"score":90,"rationale":"c"}},
  "strengths":["Rust"],"gaps":[],"red_flags":[],"legitimacy":{"risk":"low","signals":[]},
  "keywords":["Rust","SQL"]})";

const std::string kDescription(120, 'x');

class EvaluateJob : public ::testing::Test {
 protected:
  std::string add_job(const std::string& description = kDescription) {
    JsonValue args = JsonValue::object();
    args["job"] = JsonValue::object();
    args["job"]["url"] = "https://acme.example/jobs/" + std::to_string(++jobs_);
    args["job"]["company"] = "Acme";
    args["job"]["title"] = "Engineer " + std::to_string(jobs_);
    args["job"]["description"] = description;
    return h_.call("add_job_manual", json_text(args)).substr(4);
  }
  void save_profile() {
    ASSERT_EQ(h_.call("save_profile", R"({"profile":{"name":"Ada","skills":["Rust"]}})"), "ok: 1");
  }
  void choose_provider() {
    ASSERT_EQ(h_.call("save_ai_settings",
                      R"({"config":{"provider":"anthropic","model":"claude-x","base_url":")" +
                          server_.base_url() + R"("},"apiKey":"sk-test"})"),
              "ok: null");
  }
  std::string evaluate(const std::string& id) {
    return h_.call("evaluate_job", "{\"jobId\":" + id + "}");
  }

  CommandHarness h_;
  testing::FakeAiServer server_;
  int jobs_ = 0;
};

TEST_F(EvaluateJob, StoresTheEvaluationWithItsUsageAndMovesASavedJobOn) {
  save_profile();
  choose_provider();
  const std::string id = add_job();
  server_.reply({.body = testing::anthropic_reply_body(kAnswer, "claude-x-1", 1200, 300)});
  const std::string stored = evaluate(id);
  ASSERT_EQ(stored.rfind("ok: ", 0), 0u) << stored;
  EXPECT_NE(stored.find(R"("score":77.5,"band":"Strong Fit")"), std::string::npos) << stored;
  EXPECT_NE(stored.find(R"("model":"claude-x-1","input_tokens":1200,"output_tokens":300)"),
            std::string::npos);
  EXPECT_NE(stored.find(R"("evaluation":{"summary":"Solid")"), std::string::npos);
  // The payload keeps the answer's own keys, in byte order.
  EXPECT_NE(stored.find(R"("payload":{"dimensions":)"), std::string::npos);
  EXPECT_NE(stored.find(R"("score":99,"strengths")"), std::string::npos);
  EXPECT_NE(h_.call("get_job", "{\"id\":" + id + "}").find(R"("status":"evaluated")"),
            std::string::npos);
  EXPECT_EQ(h_.call("token_usage"),
            R"(ok: [{"model":"claude-x-1","calls":1,"input_tokens":1200,"output_tokens":300}])");

  // A job further along keeps its status when evaluated again.
  ASSERT_EQ(h_.call("set_status", "{\"id\":" + id + R"(,"status":"interview"})"), "ok: null");
  server_.reply({.body = testing::anthropic_reply_body(kAnswer)});
  ASSERT_EQ(evaluate(id).rfind("ok: ", 0), 0u);
  EXPECT_NE(h_.call("get_job", "{\"id\":" + id + "}").find(R"("status":"interview")"),
            std::string::npos);
}

TEST_F(EvaluateJob, RefusalsComeInOrderAndSendNothing) {
  const std::string id = add_job();
  EXPECT_EQ(
      evaluate(id),
      "error: Add your profile first: Marrowin only scores jobs against facts you've given it.");
  save_profile();
  const std::string thin = add_job("  too short  ");
  EXPECT_EQ(
      evaluate(thin),
      "error: This posting has no description to evaluate. Paste the job text into its notes or "
      "re-add it with the description.");
  EXPECT_EQ(evaluate(id), "error: Choose an AI provider in Settings first.");
  EXPECT_EQ(evaluate("999"), "error: job 999 not found");
  ASSERT_EQ(h_.call("save_ai_settings", R"({"config":{"provider":"openai","model":"m"}})"),
            "ok: null");
  EXPECT_EQ(evaluate(id), "error: an API key is required for OpenAI");
  EXPECT_TRUE(server_.requests().empty());
}

TEST_F(EvaluateJob, AnAnswerOfTheWrongShapeStoresNothing) {
  save_profile();
  choose_provider();
  const std::string id = add_job();
  server_.reply({.body = testing::anthropic_reply_body(R"({"summary":"s"})")});
  EXPECT_EQ(evaluate(id), "error: Unexpected evaluation shape: missing field `gates`");
  EXPECT_EQ(h_.call("latest_evaluation", "{\"jobId\":" + id + "}"), "ok: null");
  EXPECT_NE(h_.call("get_job", "{\"id\":" + id + "}").find(R"("status":"saved")"),
            std::string::npos);
}

}  // namespace
}  // namespace marrowin
