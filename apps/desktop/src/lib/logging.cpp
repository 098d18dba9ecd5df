#include "apps/desktop/src/lib/logging.h"

#include <spdlog/details/file_helper.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <mutex>
#include <string>
#include <utility>

#include "core/base/private_files.h"

namespace marrowin {
namespace {

// The log file, opened with the first message: most runs of `marrowin call`
// log nothing and so never open it.
class LogFileOnFirstMessage final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  explicit LogFileOnFirstMessage(std::string path) : path_(std::move(path)) {}

 protected:
  void sink_it_(const spdlog::details::log_msg& message) override {
    if (!tried_) {
      tried_ = true;
      // The file helper would create the file with the umask's rights; it
      // opens this one as it is.
      (void)create_private_file(path_);
      try {
        file_.open(path_, /*truncate=*/false);
        opened_ = true;
      } catch (const spdlog::spdlog_ex&) {
        // A log that cannot be opened must not stop the program.
      }
    }
    if (!opened_)
      return;
    spdlog::memory_buf_t formatted;
    formatter_->format(message, formatted);
    file_.write(formatted);
  }

  void flush_() override {
    if (opened_)
      file_.flush();
  }

 private:
  const std::string path_;
  bool tried_ = false;
  bool opened_ = false;
  spdlog::details::file_helper file_;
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
