// The log file in the data directory.
#include "apps/desktop/src/lib/logging.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
#include <sstream>

#include "core/tests/db_test_support.h"

namespace marrowin {
namespace {

std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Logging, OpensTheFileWithTheFirstMessageAndAppends) {
  testing::TempFolder folder;
  const auto log = folder.path() / "marrowin.log";
  start_logging(folder.path(), LogEcho::None);
  EXPECT_FALSE(std::filesystem::exists(log));

  std::ofstream(log) << "an earlier run\n";
  spdlog::warn("scan of {} failed", "acme");
  spdlog::info("second");
  spdlog::default_logger()->flush();
  const std::string text = file_text(log);
  EXPECT_TRUE(text.starts_with("an earlier run\n")) << text;
  EXPECT_NE(text.find("[warning] scan of acme failed\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[info] second\n"), std::string::npos) << text;
}

TEST(Logging, ANewFileIsTheOwnersAloneWhateverTheUmask) {
  testing::TempFolder folder;
  const auto log = folder.path() / "marrowin.log";
  const mode_t umask_before = ::umask(022);
  start_logging(folder.path(), LogEcho::None);
  spdlog::warn("first message");
  ::umask(umask_before);
  using std::filesystem::perms;
  EXPECT_EQ(std::filesystem::status(log).permissions(), perms::owner_read | perms::owner_write);
}

TEST(Logging, AFileThatCannotBeOpenedStopsNothing) {
  testing::TempFolder folder;
  const auto not_a_folder = folder.path() / "file";
  std::ofstream(not_a_folder) << "";
  start_logging(not_a_folder, LogEcho::None);
  spdlog::warn("nowhere to go");
  spdlog::default_logger()->flush();
  EXPECT_EQ(file_text(not_a_folder), "");
}

// A pipe without a reader would hold the first message for ever, and with it
// the start of `marrowin serve`; the log is written only to a regular file.
TEST(Logging, APipeInPlaceOfTheFileIsLeftAlone) {
  testing::TempFolder folder;
  const auto log = folder.path() / "marrowin.log";
  ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
  start_logging(folder.path(), LogEcho::None);
  auto logged = std::async(std::launch::async, [] {
    spdlog::warn("listening");
    spdlog::default_logger()->flush();
  });
  if (logged.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    // A reader lets the blocked writer go, so that the test can end.
    const int reader = ::open(log.c_str(), O_RDONLY | O_NONBLOCK);
    logged.wait();
    ::close(reader);
    FAIL() << "the first message waited for a reader of the pipe";
  }
  EXPECT_TRUE(std::filesystem::is_fifo(log));
}

}  // namespace
}  // namespace marrowin
