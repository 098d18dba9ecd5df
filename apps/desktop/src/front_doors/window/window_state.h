// The main window's size, position and maximised state, kept between runs in
// ".window-state.json" under the XDG config folder, in the application's own
// folder. A missing or unreadable file means "no saved state": the window
// then opens centred at its configured size.
//
//   if (auto saved = load_window_state(window_state_file())) restore(*saved);
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "apps/desktop/src/bridge/command.h"

namespace marrowin {

struct WindowGeometry {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool maximized = false;

  bool operator==(const WindowGeometry&) const = default;
};

std::filesystem::path window_state_file();

// The state of the window labelled "main"; a size below the window's minimum
// is raised to it.
std::optional<WindowGeometry> read_window_state(std::string_view text);
std::string window_state_text(const WindowGeometry& geometry);

std::optional<WindowGeometry> load_window_state(const std::filesystem::path& file);
[[nodiscard]] Result<Done, std::string> save_window_state(const std::filesystem::path& file,
                                                          const WindowGeometry& geometry);

}  // namespace marrowin
