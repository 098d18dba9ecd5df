#include "core/db/read_only_medium.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace marrowin {
namespace {

bool has_option(std::string_view options, std::string_view wanted) {
  for (;;) {
    const auto comma = options.find(',');
    if (options.substr(0, comma) == wanted)
      return true;
    if (comma == std::string_view::npos)
      return false;
    options.remove_prefix(comma + 1);
  }
}

// The options of the file system itself in one line of mountinfo, when the
// line is a mount of the device `device`. A line reads
// "ID PARENT MAJOR:MINOR ROOT POINT MOUNT_OPTIONS [TAGS...] - TYPE SOURCE
// OPTIONS", spaces within a field escaped, and every mount of one file system
// shows the same OPTIONS after the lone "-".
std::optional<std::string> file_system_options(const std::string& line, dev_t device) {
  std::istringstream fields{line};
  std::string id, parent, numbers;
  fields >> id >> parent >> numbers;
  unsigned major = 0;
  unsigned minor = 0;
  if (std::sscanf(numbers.c_str(), "%u:%u", &major, &minor) != 2 || makedev(major, minor) != device)
    return std::nullopt;
  const auto separator = line.find(" - ");
  if (separator == std::string::npos)
    return std::nullopt;
  std::istringstream tail{line.substr(separator + 3)};
  std::string type, source, options;
  tail >> type >> source >> options;
  return options;
}

}  // namespace

bool on_read_only_medium(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0)
    return false;
  std::ifstream mounts{"/proc/self/mountinfo"};
  for (std::string line; std::getline(mounts, line);) {
    if (const auto options = file_system_options(line, info.st_dev))
      return has_option(*options, "ro");
  }
  return false;
}

}  // namespace marrowin
