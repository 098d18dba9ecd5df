// The main window's state, kept between runs in ".window-state.json" under
// the XDG config folder, in the application's own folder: its size and
// position, and whether it was maximized, visible, decorated or full-screen.
// A missing or unreadable file means "no saved state": the window then opens
// centred at its configured size.
//
//   if (auto saved = load_window_state(window_state_file())) restore(*saved);
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "apps/desktop/src/front_doors/window/window_placement.h"
#include "core/base/result.h"

namespace marrowin {

struct WindowState {
  // The size and position of the window when neither maximized nor
  // full-screen, so that leaving either state returns to it.
  ScreenRect bounds;
  bool maximized = false;
  bool visible = true;
  bool decorated = true;
  bool fullscreen = false;

  bool operator==(const WindowState&) const = default;
};

std::filesystem::path window_state_file();

// The state of the window labelled "main"; a size below the window's minimum
// is raised to it, and a flag that is missing or not a boolean keeps its
// default (files written before the flag existed lack it).
std::optional<WindowState> read_window_state(std::string_view text);
std::string window_state_text(const WindowState& state);

std::optional<WindowState> load_window_state(const std::filesystem::path& file);
[[nodiscard]] Result<void, std::string> save_window_state(const std::filesystem::path& file,
                                                          const WindowState& state);

}  // namespace marrowin
