// `marrowin serve` run by a user who may only read the database file, beside
// the owner's processes that open and close it. Another user's rights are
// tried as root, who runs the server as an unprivileged user.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "apps/desktop/tests/call_runner.h"
#include "apps/desktop/tests/served_address.h"
#include "core/db/sqlite.h"

namespace marrowin {
namespace {

using namespace std::chrono_literals;

constexpr const char* kGetProfile = R"({"command":"get_profile","args":{}})";

// Stops the server, however the test ends.
class StopOnExit {
 public:
  StopOnExit(const CallRunner& runner, pid_t server) : runner_(runner), server_(server) {}
  ~StopOnExit() {
    ::kill(server_, SIGTERM);
    (void)runner_.wait(server_);
  }
  StopOnExit(const StopOnExit&) = delete;
  StopOnExit& operator=(const StopOnExit&) = delete;

 private:
  const CallRunner& runner_;
  pid_t server_;
};

// Each time the owner's processes open the file, they make the log and its
// index, and each time the last of them closes it, they remove the two. A
// user who may only read the folder cannot make them, and meets them while
// they come and go; every read that user's server answers still lists the
// profile.
TEST(ServeDatabaseFile, AUserWhoMayOnlyReadGetsEveryReadWhileTheOwnerOpensAndClosesTheFile) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "another user's rights are tried as root";
  constexpr auto kReading = 4s;
  constexpr int kReaders = 4;
  CallRunner runner;
  ASSERT_EQ(runner.call("save_profile", R"({"profile":{"name":"Sam"}})").exit_code, 0);
  const auto database = runner.data_dir() / "marrowin.db";
  using std::filesystem::perms;
  std::filesystem::permissions(runner.data_dir(), perms::others_read | perms::others_exec,
                               std::filesystem::perm_options::add);
  std::filesystem::permissions(database, perms::others_read, std::filesystem::perm_options::add);
  runner.run_as_unprivileged_guest();
  const StopOnExit serve{runner, runner.start({"serve"})};
  const ServedAddress address = wait_for_address(runner);
  ASSERT_NE(address.port, 0);
  const httplib::Headers headers = bridge_headers(address);

  std::atomic<bool> reading{true};
  std::thread owner{[&] {
    while (reading) {
      // Without waiting for the disk, so that the log comes and goes as
      // often as the machine allows.
      if (auto connection = Connection::open(database.string()))
        (void)(*connection)
            ->execute_batch(
                "PRAGMA synchronous = OFF; "
                "INSERT OR REPLACE INTO setting (key, value) VALUES ('owner', 'was here')");
    }
  }};
  std::mutex wrong_mutex;
  std::map<std::string, int> wrong;  // answer, how often
  std::atomic<int> reads{0};
  std::vector<std::jthread> readers;
  for (int r = 0; r < kReaders; ++r) {
    readers.emplace_back([&] {
      httplib::Client client("127.0.0.1", address.port);
      client.set_read_timeout(60s);
      const auto until = std::chrono::steady_clock::now() + kReading;
      while (std::chrono::steady_clock::now() < until) {
        auto answer = client.Post("/bridge/invoke", headers, kGetProfile, "application/json");
        reads.fetch_add(1);
        if (answer && answer->status == 200 && answer->body.find("\"Sam\"") != std::string::npos)
          continue;
        std::lock_guard lock{wrong_mutex};
        ++wrong[answer ? answer->body : "no answer"];
      }
    });
  }
  readers.clear();
  reading = false;
  owner.join();

  // The server indeed may only read.
  httplib::Client client("127.0.0.1", address.port);
  auto change = client.Post("/bridge/invoke", headers,
                            R"({"command":"save_profile","args":{"profile":{"name":"Kim"}}})",
                            "application/json");
  ASSERT_TRUE(change);
  EXPECT_NE(change->body.find("can only be read, so the change was not saved"), std::string::npos)
      << change->body;
  EXPECT_EQ(wrong, (std::map<std::string, int>{})) << "in " << reads << " reads";
}

}  // namespace
}  // namespace marrowin
