// Diagnostics go to "marrowin.log" in the data directory, and also to stderr
// in window and serve modes. In call mode stderr belongs to the command's
// answer, so the log file is the only sink. Never log a secret.
#pragma once

#include <filesystem>

namespace marrowin {

enum class LogEcho { None, Stderr };

void start_logging(const std::filesystem::path& data_dir, LogEcho echo);

}  // namespace marrowin
