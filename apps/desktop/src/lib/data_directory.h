// Where Marrowin keeps its database and log: MARROWIN_DATA_DIR when set,
// else "app.marrowin.desktop" under $XDG_DATA_HOME (default ~/.local/share).
#pragma once

#include <filesystem>
#include <string>

#include "core/base/result.h"

namespace marrowin {

Result<std::filesystem::path, std::string> application_data_directory();

}  // namespace marrowin
