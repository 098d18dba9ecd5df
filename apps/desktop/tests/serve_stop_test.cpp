// Stopping `marrowin serve` with SIGTERM while three scans wait on slow job
// boards: it ends within a second or two by its own way out (exit status 0,
// its log written to the last line), with the board that was fetched whole
// stored and the slow boards left as they were.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "apps/desktop/tests/call_runner.h"
#include "core/db/open.h"
#include "core/tests/db_test_support.h"
#include "sources/testing/fake_provider.h"

namespace marrowin {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kQuickBoard = R"({"jobs":[{"id":1,"title":"Engineer",
  "absolute_url":"https://boards.greenhouse.io/aquick/jobs/1"}]})";

std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The address the server printed: "Open Marrowin at http://127.0.0.1:PORT/?token=TOKEN".
struct Printed {
  int port = 0;
  std::string token;
};

Printed wait_for_address(const CallRunner& runner) {
  const auto deadline = Clock::now() + 20s;
  while (Clock::now() < deadline) {
    const std::string out = read_text(runner.data_dir() / "call.stdout");
    const auto end = out.find('\n');
    if (end != std::string::npos) {
      const auto port_at = out.find("127.0.0.1:") + 10;
      const auto token_at = out.find("token=") + 6;
      return {std::stoi(out.substr(port_at)), out.substr(token_at, end - token_at)};
    }
    std::this_thread::sleep_for(10ms);
  }
  return {};
}

TEST(ServeStop, SigtermDuringScansOfSlowBoardsEndsItPromptlyAndCleanly) {
  testing::FakeProvider boards;
  boards.answer("/v1/boards/aquick/jobs", testing::CannedAnswer::json(kQuickBoard));
  for (const char* slug : {"slow1", "slow2", "slow3"}) {
    testing::CannedAnswer slow = testing::CannedAnswer::json(R"({"jobs":[]})");
    slow.head_delay = 60s;
    boards.answer(std::string("/v1/boards/") + slug + "/jobs", slow);
  }
  CallRunner runner;
  runner.set_env("MARROWIN_CA_BUNDLE", boards.ca_bundle_path().string());
  runner.set_env("MARROWIN_CONNECT_TO", "::127.0.0.1:" + std::to_string(boards.port()));
  for (const char* slug : {"aquick", "slow1", "slow2", "slow3"}) {
    ASSERT_EQ(runner
                  .call("add_board", std::string(R"({"provider":"greenhouse","slug":")") + slug +
                                         R"(","company":")" + slug + R"("})")
                  .exit_code,
              0);
  }

  const pid_t serve = runner.start({"serve"});
  const Printed address = wait_for_address(runner);
  ASSERT_NE(address.port, 0);
  const httplib::Headers headers{{"Origin", "http://127.0.0.1:" + std::to_string(address.port)},
                                 {"Authorization", "Bearer " + address.token}};
  std::vector<std::jthread> scans;
  for (int i = 0; i < 3; ++i) {
    scans.emplace_back([&] {
      httplib::Client client("127.0.0.1", address.port);
      client.set_read_timeout(60s);
      (void)client.Post("/bridge/invoke", headers, R"({"command":"scan_all","args":{}})",
                        "application/json");
    });
  }
  // Once a scan has stored the quick board and slow ones are at the board
  // or waiting for their pacing slot (one host, a second apart).
  const DbPool db = open_database(runner.data_dir() / "marrowin.db").release_value();
  const auto deadline = Clock::now() + 20s;
  while ((testing::query_text(db, "SELECT last_run_at IS NULL FROM board WHERE slug = 'aquick'") ==
              "1" ||
          boards.requests().size() < 3) &&
         Clock::now() < deadline)
    std::this_thread::sleep_for(10ms);

  const auto stopped_at = Clock::now();
  ASSERT_EQ(::kill(serve, SIGTERM), 0);
  const CallOutcome outcome = runner.wait(serve);
  const auto took = Clock::now() - stopped_at;
  scans.clear();

  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  EXPECT_LT(took, 5s);
  const std::string log = read_text(runner.data_dir() / "marrowin.log");
  EXPECT_NE(log.find("stopping on a signal"), std::string::npos) << log;
  EXPECT_TRUE(log.ends_with("stopped\n")) << log;
  EXPECT_EQ(testing::query_text(db, "SELECT group_concat(board) FROM job"), "aquick");
  EXPECT_EQ(testing::query_text(db,
                                "SELECT group_concat(slug) FROM board "
                                "WHERE last_run_at IS NOT NULL OR last_error IS NOT NULL"),
            "aquick");
  EXPECT_EQ(testing::query_text(db, "SELECT COUNT(*) FROM scan_run"), "0");
}

}  // namespace
}  // namespace marrowin
