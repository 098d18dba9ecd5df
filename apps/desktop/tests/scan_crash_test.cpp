// A scan killed outright (SIGKILL, a power cut) while it stores postings,
// through `marrowin call` against boards played by a loopback HTTPS server.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <string>

#include "apps/desktop/tests/call_runner.h"
#include "core/db/sqlite.h"
#include "sources/testing/fake_provider.h"

namespace marrowin {
namespace {

constexpr int kBoards = 4;
constexpr int kJobsPerBoard = 3000;

std::string board_answer(int board) {
  std::string body = R"({"jobs":[)";
  for (int i = 0; i < kJobsPerBoard; ++i) {
    const std::string id = std::to_string(board * kJobsPerBoard + i);
    body += (i ? "," : "") + std::string(R"({"id":)") + id + R"(,"title":"Engineer )" + id +
            R"(","absolute_url":"https://boards.greenhouse.io/acme)" + std::to_string(board) +
            "/jobs/" + id + R"("})";
  }
  return body + R"(],"meta":{"total":)" + std::to_string(kJobsPerBoard) + "}}";
}

// True while another process holds the database's write lock: a write
// transaction that may not wait is refused.
bool write_lock_is_held(const std::filesystem::path& database) {
  auto probe = Connection::open(database.string());
  if (!probe || !(*probe)->execute_batch("BEGIN IMMEDIATE"))
    return probe.has_value();
  (void)(*probe)->execute_batch("ROLLBACK");
  return false;
}

std::string query(const std::filesystem::path& database, const std::string& sql) {
  auto connection = Connection::open(database.string());
  EXPECT_TRUE(connection);
  auto statement = (*connection)->prepare("SELECT CAST((" + sql + ") AS TEXT) AS v");
  EXPECT_TRUE(statement) << statement.error().message;
  const auto has_row = statement->step();
  EXPECT_TRUE(has_row && *has_row) << sql;
  Row row = statement->row();
  return row.text("v");
}

// Each board is stored in one transaction, so a killed scan leaves whole
// boards or none, a sound file, and a scan after it that ends with exactly
// the boards' jobs, each once.
TEST(ScanKilled, LeavesASoundDatabaseAndTheNextScanStoresExactlyTheBoardsJobs) {
  testing::FakeProvider fake;
  CallRunner runner;
  runner.set_env("MARROWIN_CA_BUNDLE", fake.ca_bundle_path().string());
  runner.set_env("MARROWIN_CONNECT_TO", "::127.0.0.1:" + std::to_string(fake.port()));
  for (int board = 0; board < kBoards; ++board) {
    const std::string slug = "acme" + std::to_string(board);
    fake.answer("/v1/boards/" + slug + "/jobs", testing::CannedAnswer::json(board_answer(board)));
    ASSERT_EQ(runner
                  .call("add_board", R"({"provider":"greenhouse","slug":")" + slug +
                                         R"(","company":"Acme )" + std::to_string(board) + "\"}")
                  .exit_code,
              0);
  }
  const auto database = runner.data_dir() / "marrowin.db";

  const pid_t scan = runner.start({"call", "scan_all"});
  ASSERT_GT(scan, 0);
  while (::waitpid(scan, nullptr, WNOHANG) == 0 && !write_lock_is_held(database)) {
  }
  ::kill(scan, SIGKILL);
  const CallOutcome killed = runner.wait(scan);
  EXPECT_EQ(killed.exit_code, 128 + SIGKILL) << "the scan ended before it could be killed";

  EXPECT_EQ(query(database, "SELECT integrity_check FROM pragma_integrity_check"), "ok");
  const int stored = std::stoi(query(database, "SELECT COUNT(*) FROM job"));
  EXPECT_EQ(stored % kJobsPerBoard, 0) << "a board stored in part";
  EXPECT_EQ(query(database, "SELECT COUNT(*) FROM status_event"), std::to_string(stored));

  const CallOutcome rescan = runner.call("scan_all");
  ASSERT_EQ(rescan.exit_code, 0) << rescan.err;
  EXPECT_EQ(rescan.out, R"({"boards":4,"fetched":)" + std::to_string(kBoards * kJobsPerBoard) +
                            R"(,"new_jobs":)" + std::to_string(kBoards * kJobsPerBoard - stored) +
                            R"(,"errors":0})"
                            "\n");
  const std::string all = std::to_string(kBoards * kJobsPerBoard);
  EXPECT_EQ(query(database, "SELECT COUNT(*) FROM job"), all);
  EXPECT_EQ(query(database, "SELECT COUNT(DISTINCT external_id) FROM job"), all);
  EXPECT_EQ(query(database,
                  "SELECT MIN(CAST(external_id AS INTEGER)) || '-' || "
                  "MAX(CAST(external_id AS INTEGER)) FROM job"),
            "0-" + std::to_string(kBoards * kJobsPerBoard - 1));
  EXPECT_EQ(query(database, "SELECT COUNT(*) FROM status_event"), all);
  EXPECT_EQ(query(database, "SELECT integrity_check FROM pragma_integrity_check"), "ok");
}

}  // namespace
}  // namespace marrowin
