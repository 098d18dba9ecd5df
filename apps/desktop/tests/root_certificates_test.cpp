// Which root certificates `marrowin call` trusts: the set built into the
// program, or the file a test names in MARROWIN_CA_BUNDLE; never the
// system's store, nor what OpenSSL's environment variables name. Job boards
// and an AI provider are played by one loopback HTTPS server whose authority
// is made for the run; the system's store is played by a folder mounted
// over /etc/ssl/certs in a mount namespace of the program's own.
#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ai/testing/fake_ai_server.h"
#include "apps/desktop/tests/call_runner.h"
#include "core/tests/db_test_support.h"
#include "sources/testing/fake_provider.h"

namespace marrowin {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSystemStore = "/etc/ssl/certs";

bool mount_namespaces_work() {
  return std::system("unshare --user --map-root-user --mount true >/dev/null 2>&1") == 0;
}

// The command that runs the program with `store` mounted as the system's
// certificate folder.
std::vector<std::string> with_system_store(const fs::path& store) {
  return {"unshare",
          "--user",
          "--map-root-user",
          "--mount",
          "sh",
          "-c",
          std::string("mount --bind \"$0\" ") + kSystemStore + " && exec \"$@\"",
          store.string()};
}

// OpenSSL's name for a certificate in a folder: its subject's hash.
std::string hashed_name(const fs::path& pem) {
  FILE* file = std::fopen(pem.c_str(), "r");
  X509* certificate = file ? PEM_read_X509(file, nullptr, nullptr, nullptr) : nullptr;
  if (file)
    std::fclose(file);
  char name[16];
  std::snprintf(name, sizeof name, "%08lx.0", X509_subject_name_hash(certificate));
  X509_free(certificate);
  return name;
}

// A certificate folder as Debian's update-ca-certificates leaves it, with
// the authority as the only certificate: in the bundle and under its hash.
void fill_store(const fs::path& store, const fs::path& authority) {
  fs::copy_file(authority, store / "ca-certificates.crt");
  fs::copy_file(authority, store / hashed_name(authority));
}

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == '\n')
    text.pop_back();
  return text;
}

// Before the change that built the set in, the system's bundle was read at
// start: a missing file stopped every command.
TEST(RootCertificates, CommandsThatSendNothingReadNoCertificate) {
  testing::TempFolder empty_store;
  const struct {
    const char* name;
    const char* ca_bundle;  // MARROWIN_CA_BUNDLE, when not null
    bool empty_system_store;
  } cases[] = {
      {"the named file missing", "/nonexistent/roots.pem", false},
      {"the system's store empty", nullptr, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.empty_system_store && !mount_namespaces_work())
      GTEST_SKIP() << "no user and mount namespaces here";
    CallRunner runner;
    if (c.ca_bundle)
      runner.set_env("MARROWIN_CA_BUNDLE", c.ca_bundle);
    if (c.empty_system_store)
      runner.set_wrapper(with_system_store(empty_store.path()));
    for (const char* command : {"list_boards", "token_usage"}) {
      const CallOutcome outcome = runner.call(command);
      EXPECT_EQ(outcome.exit_code, 0) << command << ": " << outcome.err;
      EXPECT_EQ(trimmed(outcome.out), "[]") << command;
    }
  }
}

// A scan's board and a resume import's AI call, each over HTTPS to the
// fake: only a client that trusts the fake's authority reaches it.
TEST(RootCertificates, OnlyTheBuiltInSetOrTheFileATestNamesIsTrusted) {
  testing::FakeProvider fake({"localhost"});
  fake.answer("/v1/boards/acme/jobs",
              testing::CannedAnswer::json(
                  R"({"jobs":[{"id":1,"title":"Engineer",)"
                  R"("absolute_url":"https://boards.greenhouse.io/acme/jobs/1"}]})"));
  fake.answer("/v1/chat/completions",
              testing::CannedAnswer::json(testing::openai_reply_body(R"({"name":"Ada"})")));
  testing::TempFolder store;
  fill_store(store.path(), fake.ca_bundle_path());
  const std::string authority = fake.ca_bundle_path().string();

  const struct {
    const char* name;
    std::map<std::string, std::string> env;
    bool in_system_store;
    bool trusted;
  } cases[] = {
      {"authority named by MARROWIN_CA_BUNDLE", {{"MARROWIN_CA_BUNDLE", authority}}, false, true},
      {"built-in set alone", {}, false, false},
      {"authority named by OpenSSL's variables",
       {{"SSL_CERT_FILE", authority}, {"SSL_CERT_DIR", store.path().string()}},
       false,
       false},
      // Last: a machine without namespaces skips the rest of the test.
      {"authority in the system's store", {}, true, false},
  };
  const std::string resume(240, 'r');
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.in_system_store && !mount_namespaces_work())
      GTEST_SKIP() << "no user and mount namespaces here";
    CallRunner runner;
    runner.set_env("MARROWIN_CONNECT_TO", "::127.0.0.1:" + std::to_string(fake.port()));
    for (const auto& [name, value] : c.env)
      runner.set_env(name, value);
    if (c.in_system_store)
      runner.set_wrapper(with_system_store(store.path()));
    ASSERT_EQ(runner.call("add_board", R"({"provider":"greenhouse","slug":"acme","company":"A"})")
                  .exit_code,
              0);
    const std::string ai_settings = R"({"config":{"provider":"ollama","model":"m",)"
                                    R"("base_url":"https://localhost:)" +
                                    std::to_string(fake.port()) + R"(/v1"}})";
    ASSERT_EQ(runner.call("save_ai_settings", ai_settings).exit_code, 0);

    const CallOutcome scan = runner.call("scan_all");
    EXPECT_EQ(trimmed(scan.out), c.trusted ? R"({"boards":1,"fetched":1,"new_jobs":1,"errors":0})"
                                           : R"({"boards":1,"fetched":0,"new_jobs":0,"errors":1})")
        << scan.err;
    const CallOutcome import = runner.call("import_resume", R"({"text":")" + resume + R"("})");
    if (c.trusted) {
      EXPECT_EQ(import.exit_code, 0) << import.err;
      EXPECT_TRUE(import.out.starts_with(R"({"name":"Ada")")) << import.out;
    } else {
      EXPECT_EQ(import.exit_code, 1);
      EXPECT_TRUE(import.err.starts_with("could not reach the provider: SSL certificate problem"))
          << import.err;
    }
  }
}

}  // namespace
}  // namespace marrowin
