#include "apps/desktop/src/lib/data_directory.h"

#include <cstdlib>
#include <optional>

#include "apps/desktop/src/lib/app_configuration.h"

namespace marrowin {
namespace {

std::optional<std::filesystem::path> absolute_env_path(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value)
    return std::nullopt;
  std::filesystem::path path(value);
  // Relative values are ignored, as the XDG base directory rules ask.
  if (!path.is_absolute())
    return std::nullopt;
  return path;
}

}  // namespace

Result<std::filesystem::path, std::string> application_data_directory() {
  if (const char* override_dir = std::getenv("MARROWIN_DATA_DIR"); override_dir && *override_dir) {
    return std::filesystem::absolute(override_dir);
  }
  if (auto xdg = absolute_env_path("XDG_DATA_HOME"))
    return *xdg / kAppIdentity.identifier;
  if (auto home = absolute_env_path("HOME"))
    return *home / ".local" / "share" / kAppIdentity.identifier;
  return Err{std::string("unknown path: neither XDG_DATA_HOME nor HOME is set")};
}

}  // namespace marrowin
