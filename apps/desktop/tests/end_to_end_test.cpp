// A user's first session, through `marrowin call` against job boards played
// by a loopback HTTPS server: follow a board and a search, check for new
// jobs, work through the list, add a job by hand, keep a profile.
#include <gtest/gtest.h>

#include <algorithm>

#include "apps/desktop/tests/call_runner.h"
#include "core/json/parse.h"
#include "sources/testing/fake_provider.h"

namespace marrowin {
namespace {

constexpr const char* kGreenhouseBoard = R"({"jobs":[
  {"id":101,"title":"Backend Engineer","absolute_url":"https://boards.greenhouse.io/acme/jobs/101",
   "location":{"name":"Remote - Europe"},"content":"&lt;p&gt;Build &amp;amp; run APIs.&lt;/p&gt;",
   "departments":[{"name":"Platform"}],"first_published":"2024-03-01T09:30:00-05:00"},
  {"id":102,"title":"Data Analyst","absolute_url":"https://boards.greenhouse.io/acme/jobs/102",
   "location":{"name":"Berlin"},"content":"<p>SQL</p>","updated_at":"2024-02-01T10:00:00Z"}],
  "meta":{"total":2}})";

constexpr const char* kRemotiveFeed = R"({"job-count":1,"jobs":[
  {"id":9001,"url":"https://remotive.com/remote-jobs/software-dev/rust-9001","title":"Rust Developer",
   "company_name":"Ferrous","category":"Software Development","job_type":"full_time",
   "publication_date":"2024-03-02T12:00:00","candidate_required_location":"Worldwide",
   "description":"<ul><li>Rust</li><li>Tokio</li></ul>"}]})";

class EndToEnd : public ::testing::Test {
 protected:
  EndToEnd() {
    runner_.set_env("MARROWIN_CA_BUNDLE", fake_.ca_bundle_path().string());
    runner_.set_env("MARROWIN_CONNECT_TO", "::127.0.0.1:" + std::to_string(fake_.port()));
  }

  // The answer's stdout without its line end; fails the test on an error.
  std::string ok(const std::string& command, const std::string& args = "{}") {
    const CallOutcome outcome = runner_.call(command, args);
    EXPECT_EQ(outcome.exit_code, 0) << command << ": " << outcome.err;
    std::string out = outcome.out;
    if (!out.empty() && out.back() == '\n')
      out.pop_back();
    return out;
  }

  static bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }

  testing::FakeProvider fake_;
  CallRunner runner_;
};

TEST_F(EndToEnd, FollowScanAndWorkThroughTheJobs) {
  fake_.answer("/v1/boards/acme/jobs", testing::CannedAnswer::json(kGreenhouseBoard));
  fake_.answer("/api/remote-jobs", testing::CannedAnswer::json(kRemotiveFeed));
  // "broken" answers 404: a failing board is recorded and the scan goes on.

  EXPECT_EQ(ok("detect_board", R"({"url":"https://boards.greenhouse.io/acme"})"),
            R"({"provider":"greenhouse","slug":"acme"})");
  EXPECT_EQ(ok("add_board", R"({"provider":"greenhouse","slug":" acme ","company":"Acme"})"), "1");
  EXPECT_EQ(ok("add_board", R"({"provider":"remotive","slug":"rust","company":"Rust jobs"})"), "2");
  EXPECT_EQ(ok("add_board", R"({"provider":"lever","slug":"broken","company":"Broken"})"), "3");
  const CallOutcome refused =
      runner_.call("add_board", R"({"provider":"Greenhouse","slug":"x","company":""})");
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.err, "Unknown source Greenhouse\n");

  const CallOutcome scan = runner_.call("scan_all");
  ASSERT_EQ(scan.exit_code, 0) << scan.err;
  EXPECT_EQ(scan.out, "{\"boards\":3,\"fetched\":3,\"new_jobs\":3,\"errors\":1}\n");
  // One progress event per board, done counting up in the order they finished.
  std::vector<std::string> events;
  for (std::size_t at = 0; (at = scan.err.find("event scan://progress ", at)) != std::string::npos;
       ++at) {
    events.push_back(scan.err.substr(at, scan.err.find('\n', at) - at));
  }
  ASSERT_EQ(events.size(), 3u) << scan.err;
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(contains(events[i], "{\"done\":" + std::to_string(i + 1) + ",\"total\":3,"));
  EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const std::string& e) {
    return contains(e, R"("company":"Broken","found":0,"error":"HTTP 404 Not Found"})");
  })) << scan.err;
  const std::string boards = ok("list_boards");
  EXPECT_TRUE(contains(boards, R"("company":"Broken","enabled":true,)")) << boards;
  EXPECT_TRUE(contains(boards, R"("last_error":"HTTP 404 Not Found","last_count":null)")) << boards;

  const std::string remote_jobs = ok("list_jobs", R"({"filter":{"remote_only":true}})");
  EXPECT_TRUE(contains(remote_jobs, R"("title":"Backend Engineer")")) << remote_jobs;
  EXPECT_TRUE(contains(remote_jobs, R"("title":"Rust Developer")"));
  EXPECT_FALSE(contains(remote_jobs, "Data Analyst"));

  // Job ids follow the order in which the boards finished: look it up.
  std::string backend_id;
  const auto rows = parse_json(remote_jobs);
  ASSERT_TRUE(rows);
  for (const auto& row : *rows) {
    if (row.value("title", "") == "Backend Engineer")
      backend_id = std::to_string(row.value("id", 0));
  }
  const std::string id_args = "{\"id\":" + backend_id;
  const std::string job = ok("get_job", id_args + "}");
  EXPECT_TRUE(contains(job, R"("description":"Build & run APIs.")")) << job;
  EXPECT_TRUE(contains(job, R"("department":"Platform")"));
  EXPECT_TRUE(contains(job, R"("posted_at":"2024-03-01T14:30:00Z")"));
  EXPECT_EQ(ok("set_starred", id_args + R"(,"starred":true})"), "null");
  EXPECT_EQ(ok("set_status", id_args + R"(,"status":"applied","note":"referral"})"), "null");
  EXPECT_EQ(ok("pipeline_counts"),
            R"([{"status":"applied","count":1},{"status":"new","count":2}])");

  EXPECT_EQ(
      ok("add_job_manual",
         R"({"job":{"url":"","company":"Beta","title":"Founding Engineer","location":"Remote"}})"),
      "4");
  EXPECT_TRUE(
      contains(ok("list_jobs", R"({"filter":{"statuses":["saved"]}})"), "Founding Engineer"));

  EXPECT_EQ(ok("save_profile", R"({"profile":{"name":"Ada","skills":["Rust","SQL"]}})"), "1");
  EXPECT_TRUE(contains(ok("get_profile"), R"("name":"Ada")"));

  // Scanning again refreshes what is known: nothing new.
  EXPECT_EQ(ok("scan_all"), R"({"boards":3,"fetched":3,"new_jobs":0,"errors":1})");
}

}  // namespace
}  // namespace marrowin
