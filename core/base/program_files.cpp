#include "core/base/program_files.h"

#include <system_error>

namespace marrowin {

std::filesystem::path program_files_directory() {
  std::error_code error;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error)
    return {};
  return executable.parent_path().parent_path() / "lib" / "marrowin";
}

}  // namespace marrowin
