// Stopping `marrowin serve` and `marrowin call` with a stop signal. Serve
// stops by its own way out (exit status 0, its log written to the last
// line) on each of them. During scans that wait on slow job boards, either
// ends within a second or two, with the board that was fetched whole stored,
// the slow boards left as they were, and every scan's caller told so. Pages
// that call without pause do not keep serve from stopping, and a second
// signal ends serve at once while it waits for a call that hangs.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "apps/desktop/tests/call_runner.h"
#include "apps/desktop/tests/served_address.h"
#include "core/base/unique_fd.h"
#include "core/db/open.h"
#include "core/tests/db_test_support.h"
#include "sources/testing/fake_provider.h"

namespace marrowin {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kScanStopped =
    "Marrowin stopped before every board was checked. The boards it finished are saved.";

constexpr const char* kQuickBoard = R"({"jobs":[{"id":1,"title":"Engineer",
  "absolute_url":"https://boards.greenhouse.io/aquick/jobs/1"}]})";

std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string signal_name(int signal) {
  return std::string("SIG") + sigabbrev_np(signal);
}

// Whether `child` has ended within `timeout`; it is left to be waited for.
bool ends_within(pid_t child, std::chrono::seconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == child)
      return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

// Whether `file` comes to hold `text` within a generous time.
bool comes_to_contain(const std::filesystem::path& file, std::string_view text) {
  const auto deadline = Clock::now() + 20s;
  while (read_text(file).find(text) == std::string::npos) {
    if (Clock::now() > deadline)
      return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// Whether a thread of `process` comes to wait, within a generous time, for
// the reader of a named pipe that nobody reads.
bool comes_to_wait_on_a_pipe(pid_t process) {
  const auto tasks = std::filesystem::path("/proc") / std::to_string(process) / "task";
  const auto deadline = Clock::now() + 20s;
  while (Clock::now() < deadline) {
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
      if (read_text(task.path() / "wchan").starts_with("wait_for_partner"))
        return true;
    }
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

// Breaks the listening socket of `process` from outside, as a failing
// system would: serving then fails. False when this process may not reach
// the socket.
bool break_listening_socket(pid_t process, int port) {
  const UniqueFd handle(static_cast<int>(::syscall(SYS_pidfd_open, process, 0)));
  if (!handle)
    return false;
  std::error_code error;
  const auto descriptors = std::filesystem::path("/proc") / std::to_string(process) / "fd";
  for (const auto& entry : std::filesystem::directory_iterator(descriptors, error)) {
    const int number = std::stoi(entry.path().filename().string());
    const UniqueFd socket(static_cast<int>(::syscall(SYS_pidfd_getfd, handle.get(), number, 0)));
    int listening = 0;
    socklen_t size = sizeof listening;
    sockaddr_in address{};
    socklen_t address_size = sizeof address;
    if (socket && ::getsockopt(socket.get(), SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) == 0 &&
        listening &&
        ::getsockname(socket.get(), reinterpret_cast<sockaddr*>(&address), &address_size) == 0 &&
        ntohs(address.sin_port) == port)
      return ::shutdown(socket.get(), SHUT_RDWR) == 0;
  }
  return false;
}

// One Greenhouse board that answers at once and three that hold their
// answer for a minute, all on one host, followed in the runner's data folder.
class QuickAndSlowBoards {
 public:
  explicit QuickAndSlowBoards(CallRunner& runner) : runner_(runner) {
    boards_.answer("/v1/boards/aquick/jobs", testing::CannedAnswer::json(kQuickBoard));
    for (const char* slug : {"slow1", "slow2", "slow3"}) {
      testing::CannedAnswer slow = testing::CannedAnswer::json(R"({"jobs":[]})");
      slow.head_delay = 60s;
      boards_.answer(std::string("/v1/boards/") + slug + "/jobs", slow);
    }
    runner.set_env("MARROWIN_CA_BUNDLE", boards_.ca_bundle_path().string());
    runner.set_env("MARROWIN_CONNECT_TO", "::127.0.0.1:" + std::to_string(boards_.port()));
    for (const char* slug : {"aquick", "slow1", "slow2", "slow3"}) {
      EXPECT_EQ(runner
                    .call("add_board", std::string(R"({"provider":"greenhouse","slug":")") + slug +
                                           R"(","company":")" + slug + R"("})")
                    .exit_code,
                0);
    }
  }

  // Once a scan has stored the quick board and `requests` have reached the
  // boards: slow ones are at the board or waiting for their pacing slot (one
  // host, a second apart).
  void wait_until_scanning(std::size_t requests) {
    const auto deadline = Clock::now() + 20s;
    while ((testing::query_text(db(),
                                "SELECT last_run_at IS NULL FROM board WHERE slug = "
                                "'aquick'") == "1" ||
            boards_.requests().size() < requests) &&
           Clock::now() < deadline)
      std::this_thread::sleep_for(10ms);
  }

  // The quick board was stored and recorded; the slow ones, which the stop
  // ended half-way, were left as they were, and no scan run was written.
  void expect_only_the_quick_board_kept() {
    EXPECT_EQ(testing::query_text(db(), "SELECT group_concat(board) FROM job"), "aquick");
    EXPECT_EQ(testing::query_text(db(),
                                  "SELECT group_concat(slug) FROM board "
                                  "WHERE last_run_at IS NOT NULL OR last_error IS NOT NULL"),
              "aquick");
    EXPECT_EQ(testing::query_text(db(), "SELECT COUNT(*) FROM scan_run"), "0");
  }

 private:
  const DbPool& db() {
    if (!db_)
      db_ = open_database(runner_.data_dir() / "marrowin.db").release_value();
    return *db_;
  }

  CallRunner& runner_;
  testing::FakeProvider boards_;
  std::optional<DbPool> db_;
};

TEST(ServeStop, EachStopSignalEndsItTheOrderlyWay) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal_name(signal));
    CallRunner runner;
    const pid_t serve = runner.start({"serve"});
    ASSERT_NE(wait_for_address(runner).port, 0);
    ASSERT_EQ(::kill(serve, signal), 0);
    const CallOutcome outcome = runner.wait(serve);
    EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
    const std::string log = read_text(runner.data_dir() / "marrowin.log");
    EXPECT_NE(log.find("stopping on a signal (" + signal_name(signal) + ")"), std::string::npos)
        << log;
    EXPECT_TRUE(log.ends_with("stopped\n")) << log;
  }
}

TEST(ServeStop, SigtermDuringScansOfSlowBoardsEndsItPromptlyAndAnswersTheScans) {
  CallRunner runner;
  QuickAndSlowBoards boards(runner);
  const pid_t serve = runner.start({"serve"});
  const ServedAddress address = wait_for_address(runner);
  ASSERT_NE(address.port, 0);
  const httplib::Headers headers = bridge_headers(address);
  constexpr int kScans = 3;
  std::string answers[kScans];
  std::vector<std::jthread> scans;
  for (std::string& answer : answers) {
    scans.emplace_back([&] {
      httplib::Client client("127.0.0.1", address.port);
      client.set_read_timeout(60s);
      if (auto response = client.Post("/bridge/invoke", headers,
                                      R"({"command":"scan_all","args":{}})", "application/json"))
        answer = response->body;
    });
  }
  boards.wait_until_scanning(kScans);

  const auto stopped_at = Clock::now();
  ASSERT_EQ(::kill(serve, SIGTERM), 0);
  const CallOutcome outcome = runner.wait(serve);
  const auto took = Clock::now() - stopped_at;
  scans.clear();

  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  EXPECT_LT(took, 5s);
  const std::string log = read_text(runner.data_dir() / "marrowin.log");
  EXPECT_NE(log.find("stopping on a signal (SIGTERM)"), std::string::npos) << log;
  EXPECT_TRUE(log.ends_with("stopped\n")) << log;
  for (const std::string& answer : answers)
    EXPECT_EQ(answer, R"({"error":")" + std::string(kScanStopped) + R"("})");
  boards.expect_only_the_quick_board_kept();
}

// Clients that each send their next call as soon as the last is answered,
// each call long enough on a large database that one is nearly always in
// flight: one SIGTERM ends serve all the same, since a call that arrives
// once the stop has begun is answered at once and not run. Every answer a
// client gets is the command's or that refusal.
TEST(ServeStop, SigtermEndsItWhileSeveralClientsCallWithoutPause) {
  CallRunner runner;
  ASSERT_EQ(runner.call("providers").exit_code, 0);  // creates the database
  {
    DbPool db = open_database(runner.data_dir() / "marrowin.db").release_value();
    testing::exec(
        db,
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
        "INSERT INTO job (dedup_key, url, canonical_url, source, company, title, "
        "first_seen_at, last_seen_at, status_at) SELECT 'k' || i, 'u', 'u', 'manual', "
        "'c', 't' || i, 'x', 'x', 'x' FROM n");
  }
  const pid_t serve = runner.start({"serve"});
  const ServedAddress address = wait_for_address(runner);
  ASSERT_NE(address.port, 0);
  const httplib::Headers headers = bridge_headers(address);

  constexpr int kClients = 4;
  constexpr std::string_view kStopping =
      R"({"error":"Marrowin is stopping, so the call was not run."})";
  std::atomic<int> answered{0};
  std::atomic<int> unexpected{0};
  std::vector<std::jthread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&] {
      httplib::Client client("127.0.0.1", address.port);
      client.set_read_timeout(60s);
      // Until the server has closed.
      while (auto response = client.Post("/bridge/invoke", headers,
                                         R"({"command":"list_jobs","args":{"filter":{}}})",
                                         "application/json")) {
        const bool listed = response->status == 200 && response->body.starts_with(R"({"ok":[)");
        const bool refused = response->status == 503 && response->body == kStopping;
        if (!listed && !refused)
          unexpected.fetch_add(1);
        answered.fetch_add(1);
      }
    });
  }
  const auto deadline = Clock::now() + 30s;
  while (answered.load() < 4 * kClients && Clock::now() < deadline)
    std::this_thread::sleep_for(10ms);

  ASSERT_EQ(::kill(serve, SIGTERM), 0);
  const bool ended = ends_within(serve, 20s);
  if (!ended)
    ::kill(serve, SIGKILL);
  const CallOutcome outcome = runner.wait(serve);
  clients.clear();

  ASSERT_TRUE(ended) << "serve was still running 20 s after SIGTERM";
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  EXPECT_TRUE(read_text(runner.data_dir() / "marrowin.log").ends_with("stopped\n"));
  EXPECT_EQ(unexpected.load(), 0);
}

// Serving fails while the stop waits for a call that hangs, as one stuck on
// a D-Bus service would: here the recording opener waits for the reader of
// a named pipe. Serve says why it stopped, and a second signal during its
// wait for the call still ends it at once.
TEST(ServeStop, ASecondSignalEndsItWhileItWaitsForACallAfterServingFailed) {
  CallRunner runner;
  const auto pipe = runner.data_dir() / "opened";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  runner.set_env("MARROWIN_TEST_OPEN_LOG", pipe.string());
  const pid_t serve = runner.start({"serve"});
  const ServedAddress address = wait_for_address(runner);
  ASSERT_NE(address.port, 0);
  std::jthread hanging_call([&] {
    httplib::Client client("127.0.0.1", address.port);
    client.set_read_timeout(60s);
    (void)client.Post("/bridge/invoke", bridge_headers(address),
                      R"({"command":"shell:open_url","args":{"url":"https://example.com/"}})",
                      "application/json");
  });
  const bool hangs = comes_to_wait_on_a_pipe(serve);
  ASSERT_EQ(::kill(serve, SIGTERM), 0);
  const bool stopping =
      comes_to_contain(runner.data_dir() / "marrowin.log", "stopping on a signal (SIGTERM)");
  const bool broken = break_listening_socket(serve, address.port);
  const bool failed = comes_to_contain(runner.data_dir() / "call.stderr", "Serving stopped: ");
  ASSERT_EQ(::kill(serve, SIGTERM), 0);
  const bool ended = ends_within(serve, 20s);
  if (!ended)
    ::kill(serve, SIGKILL);
  const CallOutcome outcome = runner.wait(serve);
  hanging_call.join();
  if (!broken)
    GTEST_SKIP() << "this process may not reach the server's listening socket";

  EXPECT_TRUE(hangs) << "the call never waited on the pipe";
  EXPECT_TRUE(stopping);
  EXPECT_TRUE(failed) << outcome.err;
  EXPECT_TRUE(ended) << "serve was still running 20 s after the second signal";
  EXPECT_EQ(outcome.exit_code, 128 + SIGTERM) << outcome.err;
}

// What a timer's stop (SIGTERM) or Ctrl+C does to a scan from a script.
TEST(CallStop, AStopSignalDuringAScanKeepsTheFinishedBoardsAndSaysSo) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal_name(signal));
    CallRunner runner;
    QuickAndSlowBoards boards(runner);
    const pid_t scan = runner.start({"call", "scan_all"});
    boards.wait_until_scanning(2);
    ASSERT_EQ(::kill(scan, signal), 0);
    const CallOutcome outcome = runner.wait(scan);

    EXPECT_EQ(outcome.exit_code, 1);
    EXPECT_EQ(outcome.out, "");
    // After the quick board's progress event.
    EXPECT_TRUE(outcome.err.ends_with("\n" + std::string(kScanStopped) + "\n")) << outcome.err;
    boards.expect_only_the_quick_board_kept();
  }
}

}  // namespace
}  // namespace marrowin
