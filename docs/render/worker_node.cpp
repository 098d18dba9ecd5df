#include "docs/render/worker_node.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace marrowin {
namespace {

bool is_executable_file(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<std::filesystem::path> find_worker_node(const std::filesystem::path& program_files,
                                                      std::string_view search_path) {
  if (!program_files.empty()) {
    std::filesystem::path bundled = program_files / "node" / "bin" / "node";
    if (is_executable_file(bundled))
      return bundled;
  }
  while (!search_path.empty()) {
    const std::size_t colon = search_path.find(':');
    const std::filesystem::path folder(search_path.substr(0, colon));
    search_path.remove_prefix(colon == std::string_view::npos ? search_path.size() : colon + 1);
    if (!folder.is_absolute())
      continue;
    std::filesystem::path candidate = folder / "node";
    if (is_executable_file(candidate))
      return candidate;
  }
  return std::nullopt;
}

std::string process_search_path() {
  const char* path = std::getenv("PATH");
  return path ? path : "";
}

}  // namespace marrowin
