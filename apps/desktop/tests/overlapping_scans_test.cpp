// Two scans of one board that overlap, each a `marrowin call` of its own as a
// script's and the window's would be, against a board played by a loopback
// HTTPS server: the first scan's fetch is answered only once the second scan
// has finished, so the fetch that began first finishes last.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>

#include "apps/desktop/tests/call_runner.h"
#include "core/json/parse.h"
#include "sources/testing/fake_provider.h"

namespace marrowin {
namespace {

using namespace std::chrono_literals;

constexpr const char* kBoardPath = "/v1/boards/acme/jobs";

// A Greenhouse board answer with the postings 1 to `count`.
testing::CannedAnswer greenhouse_board(int count) {
  std::string body = R"({"jobs":[)";
  for (int id = 1; id <= count; ++id) {
    const std::string number = std::to_string(id);
    body += (id > 1 ? "," : "") + std::string(R"({"id":)") + number + R"(,"title":"Engineer )" +
            number + R"(","absolute_url":"https://boards.greenhouse.io/acme/jobs/)" + number +
            R"("})";
  }
  return testing::CannedAnswer::json(body + R"(],"meta":{"total":)" + std::to_string(count) + "}}");
}

testing::CannedAnswer held_until_released(testing::CannedAnswer answer) {
  answer.held_until_released = true;
  return answer;
}

// Whether the child has ended, leaving it to be waited for.
bool has_ended(pid_t child) {
  siginfo_t info{};
  return ::waitid(P_PID, child, &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0;
}

// Waits, without a deadline of its own (ctest's applies), until the fake has
// seen the first scan's request or that scan has ended early.
void wait_for_first_request(const testing::FakeProvider& fake, pid_t scan) {
  while (fake.requests().empty() && !has_ended(scan))
    std::this_thread::sleep_for(10ms);
}

// The fetch begun first answers 5 postings; the one begun second answers at
// once, and is stored first. Of two answers the later-begun one holds the
// board; a failure, though begun later, never costs the first its postings.
TEST(OverlappingScans, AFailureBegunLaterKeepsTheAnswerAndALaterAnswerHoldsTheBoard) {
  const struct {
    const char* second_answer;
    testing::CannedAnswer second;
    const char* first_summary;
    const char* second_summary;
    std::size_t jobs;
    const char* board;  // the end of the board's row
  } cases[] = {
      {"404", testing::CannedAnswer::status_only(404),
       R"({"boards":1,"fetched":5,"new_jobs":5,"errors":0})",
       R"({"boards":1,"fetched":0,"new_jobs":0,"errors":1})", 5,
       R"("last_error":null,"last_count":5})"},
      {"2 postings", greenhouse_board(2), R"({"boards":1,"fetched":5,"new_jobs":0,"errors":0})",
       R"({"boards":1,"fetched":2,"new_jobs":2,"errors":0})", 2,
       R"("last_error":null,"last_count":2})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("the second fetch answers ") + c.second_answer);
    testing::FakeProvider fake;
    fake.answer_in_turn(kBoardPath, {held_until_released(greenhouse_board(5)), c.second});
    // Two runners on one data directory, each with its own output files.
    CallRunner first;
    CallRunner second;
    for (CallRunner* runner : {&first, &second}) {
      runner->set_env("MARROWIN_CA_BUNDLE", fake.ca_bundle_path().string());
      runner->set_env("MARROWIN_CONNECT_TO", "::127.0.0.1:" + std::to_string(fake.port()));
      runner->set_env("MARROWIN_DATA_DIR", first.data_dir().string());
    }
    ASSERT_EQ(first.call("add_board", R"({"provider":"greenhouse","slug":"acme","company":"Acme"})")
                  .exit_code,
              0);

    const pid_t first_scan = first.start({"call", "scan_all"});
    ASSERT_GT(first_scan, 0);
    wait_for_first_request(fake, first_scan);
    const CallOutcome second_scan = second.call("scan_all");
    fake.release_held_answers();
    const CallOutcome first_outcome = first.wait(first_scan);

    ASSERT_EQ(fake.requests().size(), 2u);
    EXPECT_EQ(second_scan.exit_code, 0) << second_scan.err;
    EXPECT_EQ(second_scan.out, std::string(c.second_summary) + "\n");
    ASSERT_EQ(first_outcome.exit_code, 0) << first_outcome.err;
    EXPECT_EQ(first_outcome.out, std::string(c.first_summary) + "\n");

    const CallOutcome boards = first.call("list_boards");
    EXPECT_NE(boards.out.find(c.board), std::string::npos) << boards.out;
    const CallOutcome jobs = first.call("list_jobs", R"({"filter":{}})");
    const auto listed = parse_json(jobs.out);
    ASSERT_TRUE(listed) << jobs.out << jobs.err;
    EXPECT_EQ(listed->size(), c.jobs) << jobs.out;
  }
}

}  // namespace
}  // namespace marrowin
