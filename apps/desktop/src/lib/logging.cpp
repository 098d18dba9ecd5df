#include "apps/desktop/src/lib/logging.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <utility>

#include "core/base/private_files.h"
#include "core/base/unique_fd.h"

namespace marrowin {
namespace {

// The log file, opened with the first message: most runs of `marrowin call`
// log nothing and so never open it. Each message is written at once, with
// no buffer of its own to flush.
class LogFileOnFirstMessage final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  explicit LogFileOnFirstMessage(std::string path) : path_(std::move(path)) {}

 protected:
  void sink_it_(const spdlog::details::log_msg& message) override {
    if (!tried_) {
      tried_ = true;
      // A log that cannot be opened must not stop the program.
      file_.reset(open_private_file_to_append(path_));
    }
    if (!file_)
      return;
    spdlog::memory_buf_t formatted;
    formatter_->format(message, formatted);
    // A message that cannot be written (a full disk) is dropped.
    (void)write_all(file_.get(), std::string_view(formatted.data(), formatted.size()));
  }

  void flush_() override {}

 private:
  const std::string path_;
  bool tried_ = false;
  UniqueFd file_;
};

}  // namespace

void start_logging(const std::filesystem::path& data_dir, LogEcho echo) {
  std::vector<spdlog::sink_ptr> sinks{
      std::make_shared<LogFileOnFirstMessage>((data_dir / "marrowin.log").string())};
  if (echo == LogEcho::Stderr)
    sinks.push_back(std::make_shared<spdlog::sinks::stderr_sink_mt>());
  auto logger = std::make_shared<spdlog::logger>("marrowin", sinks.begin(), sinks.end());
  logger->set_level(spdlog::level::info);
  logger->flush_on(spdlog::level::warn);
  spdlog::set_default_logger(std::move(logger));
}

}  // namespace marrowin
