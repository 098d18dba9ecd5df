// The AI settings, usage and latest-evaluation commands.
#include "apps/desktop/src/commands/ai_settings_commands.h"

#include <gtest/gtest.h>

#include "apps/desktop/tests/command_harness.h"
#include "core/db/evaluations.h"
#include "core/db/settings.h"
#include "core/json/writer.h"

namespace marrowin {
namespace {

TEST(AiSettingsCommands, FreshSaveAndKeys) {
  CommandHarness h;
  EXPECT_EQ(
      h.call("get_ai_settings"),
      R"(ok: {"config":null,"keys":[["anthropic",false],["openai",false],["openrouter",false]]})");
  EXPECT_EQ(h.call("token_usage"), "ok: []");

  EXPECT_EQ(h.call("save_ai_settings", R"({"config":{"provider":"ollama","model":"llama3"}})"),
            "ok: null");
  EXPECT_EQ(h.call("get_ai_settings"),
            R"(ok: {"config":{"provider":"ollama","model":"llama3","base_url":null,"effort":null},)"
            R"("keys":[["anthropic",false],["openai",false],["openrouter",false]]})");

  EXPECT_EQ(
      h.call(
          "save_ai_settings",
          R"({"config":{"provider":"anthropic","model":"m","effort":"high"},"apiKey":"  sk-ant-1 \n"})"),
      "ok: null");
  EXPECT_EQ(h.credentials().entries().at({"app.marrowin.desktop", "api-key:anthropic"}),
            "sk-ant-1");
  // A blank key keeps the stored one.
  EXPECT_EQ(h.call("save_ai_settings",
                   R"({"config":{"provider":"anthropic","model":"m2"},"apiKey":"   "})"),
            "ok: null");
  EXPECT_EQ(h.credentials().entries().at({"app.marrowin.desktop", "api-key:anthropic"}),
            "sk-ant-1");
  EXPECT_NE(h.call("get_ai_settings")
                .find(R"([["anthropic",true],["openai",false],["openrouter",false]])"),
            std::string::npos);
}

TEST(AiSettingsCommands, RefusalsStoreNothing) {
  CommandHarness h;
  h.credentials().fail_with("Platform secure storage failure: locked");
  EXPECT_EQ(
      h.call("save_ai_settings", R"({"config":{"provider":"openai","model":"m"},"apiKey":"k"})"),
      "error: Couldn't save the key to the system keychain: Platform secure storage failure: "
      "locked");
  EXPECT_EQ(
      h.call("save_ai_settings", R"({"config":{"provider":"OpenAI","model":"m"}})"),
      "error: invalid args `config` for command `save_ai_settings`: unknown variant `OpenAI`, "
      "expected one of `anthropic`, `openai`, `openrouter`, `ollama`");
  EXPECT_EQ(h.call("save_ai_settings", R"({"config":{"provider":"openai"}})"),
            "error: invalid args `config` for command `save_ai_settings`: missing field `model`");
  h.credentials().fail_with(std::nullopt);
  EXPECT_EQ(
      h.call("get_ai_settings"),
      R"(ok: {"config":null,"keys":[["anthropic",false],["openai",false],["openrouter",false]]})");
  // Stored settings that no longer read count as none.
  ASSERT_TRUE(put_setting(h.state().db, "ai_config", "{not json"));
  EXPECT_NE(h.call("get_ai_settings").find(R"("config":null)"), std::string::npos);
}

// Settings whose calls would send the key over plain http to another machine
// are refused whole; a server on the user's network that takes no key is
// fine, over plain http too.
TEST(AiSettingsCommands, AddressThatWouldSendTheKeyUnencryptedIsRefused) {
  const std::string refused =
      "error: the API key would travel unencrypted: the base address must use https unless it is "
      "a loopback address";
  const struct {
    std::string_view provider;
    std::string_view base_url;
    std::optional<std::string_view> api_key;
    bool saved;
  } cases[] = {
      {"ollama", "http://gpu-box.lan:11434/v1", std::nullopt, true},
      // Stored, but a local server's calls never read it.
      {"ollama", "http://gpu-box.lan:11434/v1", "k", true},
      {"openai", "http://gpu-box.lan:8000/v1", "k", false},
      {"openrouter", "http://10.0.0.7/api/v1", std::nullopt, false},
      {"anthropic", "HTTP://proxy.lan", "k", false},
      {"openai", "https://gpu-box.lan:8000/v1", "k", true},
      {"openai", "http://127.0.0.1:8000/v1", "k", true},
      {"anthropic", "http://localhost:8080", "k", true},
      // No address at all: the call reports it.
      {"openai", "gpu-box.lan", "k", true},
  };
  for (const auto& c : cases) {
    CommandHarness h;
    JsonValue args{
        {"config", {{"provider", c.provider}, {"model", "m"}, {"base_url", c.base_url}}}};
    if (c.api_key)
      args["apiKey"] = *c.api_key;
    const std::string outcome = h.call("save_ai_settings", json_text(args));
    EXPECT_EQ(outcome, c.saved ? "ok: null" : refused) << c.provider << " " << c.base_url;
    EXPECT_EQ(get_setting(h.state().db, kAiConfigSetting)->has_value(), c.saved);
    EXPECT_EQ(h.credentials().entries().size(), c.saved && c.api_key ? 1u : 0u);
  }
}

TEST(AiSettingsCommands, LatestEvaluationIsNullOrTheNewestRow) {
  CommandHarness h;
  EXPECT_EQ(h.call("latest_evaluation", R"({"jobId":5})"), "ok: null");
  const std::string id =
      h.call("add_job_manual", R"({"job":{"url":"https://a.example/1","company":"A","title":"T"}})")
          .substr(4);
  ASSERT_TRUE(insert_evaluation(h.state().db, {.job_id = std::stoll(id),
                                               .profile_version = 1,
                                               .score = 40.0,
                                               .band = "Weak Fit",
                                               .payload = R"({"summary":"old"})",
                                               .model = "m"}));
  ASSERT_TRUE(insert_evaluation(h.state().db, {.job_id = std::stoll(id),
                                               .profile_version = 1,
                                               .score = 72.0,
                                               .band = "Good Fit",
                                               .payload = R"({"summary":"new"})",
                                               .model = "m",
                                               .input_tokens = 9,
                                               .output_tokens = 3}));
  const std::string latest = h.call("latest_evaluation", "{\"jobId\":" + id + "}");
  EXPECT_NE(latest.find(R"("score":72.0,"band":"Good Fit","payload":{"summary":"new"})"),
            std::string::npos)
      << latest;
  EXPECT_NE(latest.find(R"("evaluation":null})"), std::string::npos) << latest;
  EXPECT_EQ(h.call("token_usage"),
            R"(ok: [{"model":"m","calls":2,"input_tokens":9,"output_tokens":3}])");
}

}  // namespace
}  // namespace marrowin
