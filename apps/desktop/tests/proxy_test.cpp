// Which requests of `marrowin call` go through the proxy that the
// environment names, played by the test's own on loopback. An AI provider
// is a loopback HTTP fake at its base address, its key kept in GNOME
// Keyring on a private session bus; a job board is the loopback HTTPS fake,
// which the proxy tunnels to.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ai/testing/fake_ai_server.h"
#include "apps/desktop/tests/call_runner.h"
#include "apps/desktop/tests/loopback_proxy.h"
#include "sources/testing/fake_provider.h"

namespace marrowin {
namespace {

const std::string kResumeArgs = R"({"text":")" + std::string(240, 'r') + R"("})";

// Runs the program in a session bus of its own, with the keyring unlocked;
// the keyring's files stay in the runner's folder from one run to the next.
void use_keyring(CallRunner& runner) {
  const auto home = runner.data_dir() / "home";
  const auto runtime = runner.data_dir() / "run";
  std::filesystem::create_directories(home);
  std::filesystem::create_directories(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  runner.set_env("HOME", home.string());
  runner.set_env("XDG_DATA_HOME", (home / ".local/share").string());
  runner.set_env("XDG_RUNTIME_DIR", runtime.string());
  runner.set_wrapper({"dbus-run-session", "--", "bash", "-c",
                      R"(source "$0" && start_keyring && exec "$@")", MARROWIN_KEYRING_SCRIPT});
}

// Chooses a provider at a loopback fake's plain http address, with the key
// (if any) on standard input where a user gives it, and imports a resume
// through it.
void import_resume(const CallRunner& runner, const std::string& provider,
                   const std::optional<std::string>& key) {
  testing::FakeAiServer fake;
  fake.reply({.body = testing::openai_reply_body(R"({"name":"Ada"})")});
  std::string settings = R"({"config":{"provider":")" + provider + R"(","model":"m","base_url":")" +
                         fake.base_url("/v1") + "\"}";
  if (key)
    settings += R"(,"apiKey":")" + *key + "\"";
  settings += "}";
  const CallOutcome saved = runner.run({"call", "save_ai_settings", "-"}, settings);
  ASSERT_EQ(saved.exit_code, 0) << saved.err;

  const CallOutcome imported = runner.call("import_resume", kResumeArgs);
  EXPECT_EQ(imported.exit_code, 0) << imported.err;
  const auto requests = fake.requests();
  ASSERT_EQ(requests.size(), 1u);
  if (key) {
    EXPECT_EQ(requests[0].header("authorization"), "Bearer " + *key);
  }
}

// Scans one board of the loopback HTTPS fake.
void scan_board(CallRunner& runner) {
  testing::FakeProvider fake;
  fake.answer("/v1/boards/acme/jobs", testing::CannedAnswer::json(R"({"jobs":[]})"));
  runner.set_env("MARROWIN_CA_BUNDLE", fake.ca_bundle_path().string());
  runner.set_env("MARROWIN_CONNECT_TO", "::127.0.0.1:" + std::to_string(fake.port()));
  const CallOutcome added =
      runner.call("add_board", R"({"provider":"greenhouse","slug":"acme","company":"A"})");
  ASSERT_EQ(added.exit_code, 0) << added.err;

  const CallOutcome scan = runner.call("scan_all");
  EXPECT_EQ(scan.out, "{\"boards\":1,\"fetched\":0,\"new_jobs\":0,\"errors\":0}\n") << scan.err;
  EXPECT_EQ(fake.requests().size(), 1u);
}

enum class Request {
  KeyOverPlainHttp,  // to a provider's loopback address
  LocalModel,        // no key, to a loopback address
  JobBoard,          // over https
};

TEST(Proxy, AKeyOverPlainHttpAndLoopbackGoStraightAndJobBoardsThroughTheProxy) {
  const struct {
    const char* name;
    const char* variable;  // naming the proxy
    Request request;
    bool through_proxy;
  } cases[] = {
      {"a key over plain http, http_proxy", "http_proxy", Request::KeyOverPlainHttp, false},
      {"a key over plain http, ALL_PROXY", "ALL_PROXY", Request::KeyOverPlainHttp, false},
      {"a local model, http_proxy", "http_proxy", Request::LocalModel, false},
      {"a job board, HTTPS_PROXY", "HTTPS_PROXY", Request::JobBoard, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::LoopbackProxy proxy;
    CallRunner runner;
    runner.set_env(c.variable, proxy.url());
    switch (c.request) {
      case Request::KeyOverPlainHttp:
        use_keyring(runner);
        import_resume(runner, "openai", "sk-secret");
        break;
      case Request::LocalModel:
        import_resume(runner, "ollama", std::nullopt);
        break;
      case Request::JobBoard:
        scan_board(runner);
        break;
    }
    const std::vector<std::string> heads = proxy.heads();
    EXPECT_EQ(heads.size(), c.through_proxy ? 1u : 0u);
    for (const std::string& head : heads)
      EXPECT_TRUE(head.starts_with("CONNECT 127.0.0.1:")) << head;
  }
}

}  // namespace
}  // namespace marrowin
