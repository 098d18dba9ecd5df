// Commands that wait on the network: however many wait, the quick commands
// keep their threads, and the application's stop ends them within about a
// second.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "ai/testing/fake_ai_server.h"
#include "apps/desktop/src/commands/scan.h"
#include "apps/desktop/src/lib/app_threads.h"
#include "apps/desktop/tests/command_harness.h"
#include "sources/testing/fake_provider.h"

namespace marrowin {
namespace {

using namespace std::chrono_literals;

// A provider that takes no key, a profile and one job to evaluate; answers
// the job's id.
std::string prepare_evaluation(CommandHarness& h, const testing::FakeAiServer& provider) {
  EXPECT_EQ(
      h.call("save_ai_settings", R"({"config":{"provider":"ollama","model":"m","base_url":")" +
                                     provider.base_url("/v1") + R"("}})"),
      "ok: null");
  EXPECT_EQ(h.call("save_profile", R"({"profile":{"name":"Ada","skills":["SQL"]}})"), "ok: 1");
  const std::string description(200, 'x');  // long enough to be worth evaluating
  return h
      .call("add_job_manual",
            R"({"job":{"url":"https://acme.example/jobs/1","company":"Acme","title":"Engineer",)"
            R"("description":")" +
                description + R"("}})")
      .substr(4);
}

bool answers_within(std::future<std::string>& answer, std::chrono::seconds limit) {
  return answer.wait_for(limit) == std::future_status::ready;
}

TEST(WaitingCommands, AQuickCommandAnswersWhileTwiceTheCoresOfAiCallsWait) {
  testing::FakeAiServer provider;
  CommandHarness h;
  const std::string job = prepare_evaluation(h, provider);
  const std::size_t quick_threads = std::max(2u, std::thread::hardware_concurrency());
  const std::size_t evaluations = 2 * quick_threads;
  for (std::size_t i = 0; i < evaluations; ++i)
    provider.reply({.body = testing::openai_reply_body("{}"), .held = true});

  std::vector<std::future<std::string>> waiting;
  for (std::size_t i = 0; i < evaluations; ++i)
    waiting.push_back(h.start("evaluate_job", R"({"jobId":)" + job + "}"));
  // Had they taken the quick threads, the call below would queue behind
  // those still waiting for one, and they all wait for the provider.
  auto counts = h.start("pipeline_counts");
  const bool prompt = answers_within(counts, 5s);
  provider.release_held();

  EXPECT_TRUE(prompt) << "pipeline_counts waited for the AI calls";
  EXPECT_EQ(counts.get(), R"(ok: [{"status":"saved","count":1}])");
  for (auto& evaluation : waiting)
    EXPECT_TRUE(answers_within(evaluation, 30s));
}

// Opening a job reads the store (and may fetch the posting's text), so it
// waits on threads of its own; AI calls, however many, fill only theirs.
TEST(WaitingCommands, AJobOpensWhileMoreAiCallsWaitThanTheyHaveThreads) {
  testing::FakeAiServer provider(kMostWaitingCommands + 8);
  CommandHarness h;
  const std::string job = prepare_evaluation(h, provider);
  const std::size_t evaluations = kMostWaitingCommands + 6;
  for (std::size_t i = 0; i < evaluations; ++i)
    provider.reply({.body = testing::openai_reply_body("{}"), .held = true});

  std::vector<std::future<std::string>> waiting;
  for (std::size_t i = 0; i < evaluations; ++i)
    waiting.push_back(h.start("evaluate_job", R"({"jobId":)" + job + "}"));
  // Every thread the AI calls may have now waits on the provider.
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (provider.requests().size() < kMostWaitingCommands &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(1ms);
  const std::size_t held = provider.requests().size();
  auto opened = h.start("get_job", R"({"id":)" + job + "}");
  const bool prompt = answers_within(opened, 5s);
  provider.release_held();

  EXPECT_EQ(held, kMostWaitingCommands);
  EXPECT_TRUE(prompt) << "get_job waited for the AI calls";
  EXPECT_TRUE(opened.get().starts_with(R"(ok: {"id":)" + job));
  for (auto& evaluation : waiting)
    EXPECT_TRUE(answers_within(evaluation, 30s));
}

// Closing the application ends an AI call and a scan that wait on their
// servers; the scan's board is left as it was.
TEST(WaitingCommands, TheApplicationsStopEndsThemWithinASecond) {
  testing::FakeAiServer provider;
  testing::FakeProvider boards;
  testing::CannedAnswer slow = testing::CannedAnswer::json(R"({"jobs":[]})");
  slow.head_delay = 60s;
  boards.answer("/v1/boards/acme/jobs", slow);
  CommandHarness h(boards.client_options(0s));
  const std::string job = prepare_evaluation(h, provider);
  ASSERT_EQ(h.call("add_board", R"({"provider":"greenhouse","slug":"acme","company":"Acme"})"),
            "ok: 1");
  provider.reply({.body = testing::openai_reply_body("{}"), .held = true});

  auto evaluation = h.start("evaluate_job", R"({"jobId":)" + job + "}");
  auto scan = h.start("scan_all");
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while ((provider.requests().empty() || boards.requests().empty()) &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(1ms);
  h.state().stop.request_stop();
  const bool evaluation_ended = answers_within(evaluation, 3s);
  const bool scan_ended = answers_within(scan, 3s);
  provider.release_held();

  ASSERT_TRUE(evaluation_ended);
  ASSERT_TRUE(scan_ended);
  EXPECT_EQ(evaluation.get(),
            "error: could not reach the provider: stopped before the exchange ended");
  EXPECT_EQ(scan.get(), "error: " + std::string(kScanStopped));
  EXPECT_EQ(
      testing::query_text(h.state().db, "SELECT COUNT(*) FROM board WHERE last_run_at IS NULL"),
      "1");
}

}  // namespace
}  // namespace marrowin
