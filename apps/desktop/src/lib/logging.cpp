#include "apps/desktop/src/lib/logging.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include "core/base/private_files.h"

namespace marrowin {

void start_logging(const std::filesystem::path& data_dir, LogEcho echo) {
  std::vector<spdlog::sink_ptr> sinks;
  const auto log_file = data_dir / "marrowin.log";
  // The sink would create the file with the umask's rights; it opens this
  // one as it is.
  (void)create_private_file(log_file);
  try {
    sinks.push_back(
        std::make_shared<spdlog::sinks::basic_file_sink_mt>(log_file.string(), /*truncate=*/false));
  } catch (const spdlog::spdlog_ex&) {
    // A log that cannot be opened must not stop the program.
  }
  if (echo == LogEcho::Stderr)
    sinks.push_back(std::make_shared<spdlog::sinks::stderr_sink_mt>());
  auto logger = std::make_shared<spdlog::logger>("marrowin", sinks.begin(), sinks.end());
  logger->set_level(spdlog::level::info);
  logger->flush_on(spdlog::level::warn);
  spdlog::set_default_logger(std::move(logger));
}

}  // namespace marrowin
