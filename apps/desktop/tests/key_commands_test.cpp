// The key commands against an in-memory credential store.
#include <gtest/gtest.h>

#include "apps/desktop/tests/command_harness.h"

namespace marrowin {
namespace {

using Entries = std::map<std::pair<std::string, std::string>, std::string>;

TEST(KeyCommands, AdzunaKeyIsValidatedTrimmedStoredAndReported) {
  CommandHarness h;
  EXPECT_EQ(h.call("source_key_status"), R"(ok: {"adzuna":false})");
  EXPECT_EQ(
      h.call("save_adzuna_key",
             R"({"appId":"  ab12CD34 ","appKey":"\u00a0abcdefghijklmnopqrstuvwxyz012345\t"})"),
      "ok: null");
  EXPECT_EQ(h.credentials().entries(),
            (Entries{{{"app.marrowin.desktop", "source-key:adzuna"},
                      R"({"app_id":"ab12CD34","app_key":"abcdefghijklmnopqrstuvwxyz012345"})"}}));
  EXPECT_EQ(h.call("source_key_status"), R"(ok: {"adzuna":true})");
  EXPECT_EQ(h.call("delete_adzuna_key"), "ok: null");
  EXPECT_EQ(h.call("delete_adzuna_key"), "ok: null");  // nothing stored is success
  EXPECT_EQ(h.call("source_key_status"), R"(ok: {"adzuna":false})");
}

TEST(KeyCommands, RefusedAdzunaKeysStoreNothing) {
  const std::string validation =
      "error: The app ID and key are the letters and numbers from your Adzuna developer dashboard.";
  const struct {
    const char* args;
    std::string outcome;
  } cases[] = {
      {R"({"appId":"ab","appKey":""})", validation},
      {R"({"appId":"ab","appKey":"   "})", validation},
      {R"({"appId":"ab","appKey":"abc-def"})", validation},
      {R"({"appId":"a b","appKey":"abc"})", validation},
      {R"({"appId":"\u00e9t\u00e9","appKey":"abc"})", validation},
      {R"({"appId":"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa","appKey":"abc"})",
       validation},
      {R"({"appKey":"abc"})",
       "error: invalid args `appId` for command `save_adzuna_key`: command save_adzuna_key missing "
       "required key appId"},
      {R"({"appId":5})",
       "error: invalid args `appId` for command `save_adzuna_key`: invalid type: integer `5`, "
       "expected a string"},
  };
  for (const auto& c : cases) {
    CommandHarness h;
    EXPECT_EQ(h.call("save_adzuna_key", c.args), c.outcome) << c.args;
    EXPECT_TRUE(h.credentials().entries().empty()) << c.args;
  }
}

TEST(KeyCommands, StoreFailuresAndUnreadableSecrets) {
  CommandHarness h;
  ASSERT_TRUE(
      h.credentials().set("app.marrowin.desktop", "source-key:adzuna", R"({"app_id":"x"})"));
  EXPECT_EQ(h.call("source_key_status"), R"(ok: {"adzuna":false})");

  h.credentials().fail_with("Couldn't access platform secure storage: no session bus");
  EXPECT_EQ(h.call("source_key_status"), R"(ok: {"adzuna":false})");
  EXPECT_EQ(h.call("save_adzuna_key", R"({"appId":"a1","appKey":"b2"})"),
            "error: Couldn't save the key to the system keychain: Couldn't access platform secure "
            "storage: no session bus");
  EXPECT_EQ(h.call("delete_adzuna_key"),
            "error: Couldn't access platform secure storage: no session bus");
  EXPECT_EQ(h.call("delete_api_key", R"({"provider":"openai"})"),
            "error: Couldn't access platform secure storage: no session bus");
}

TEST(KeyCommands, DeleteApiKeyByProvider) {
  CommandHarness h;
  ASSERT_TRUE(h.credentials().set("app.marrowin.desktop", "api-key:openai", "sk-1"));
  EXPECT_EQ(h.call("delete_api_key", R"({"provider":"ollama"})"), "ok: null");
  EXPECT_EQ(h.credentials().entries().size(), 1u);
  EXPECT_EQ(h.call("delete_api_key", R"({"provider":"openai"})"), "ok: null");
  EXPECT_TRUE(h.credentials().entries().empty());
  EXPECT_EQ(
      h.call("delete_api_key", R"({"provider":"OpenAI"})"),
      "error: invalid args `provider` for command `delete_api_key`: unknown variant `OpenAI`, "
      "expected one of `anthropic`, `openai`, `openrouter`, `ollama`");
}

}  // namespace
}  // namespace marrowin
