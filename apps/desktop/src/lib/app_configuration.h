// The application's identity and its one window, fixed when the program is
// built. Nothing here is read from a file at run time.
//
//   gtk_window_set_title(window, kMainWindow.title.data());
#pragma once

#include <string_view>

namespace marrowin {

struct AppIdentity {
  std::string_view product_name;
  std::string_view version;
  std::string_view identifier;
  std::string_view description;
  std::string_view package_name;
};

inline constexpr AppIdentity kAppIdentity{"Marrowin", "0.1.0", "app.marrowin.desktop",
                                          "Marrowin desktop app", "marrowin-desktop"};

struct WindowConfig {
  std::string_view label;
  std::string_view page;
  std::string_view title;
  int width;
  int height;
  int min_width;
  int min_height;
  bool centred;
};

inline constexpr WindowConfig kMainWindow{"main", "index.html", "Marrowin", 1320,
                                          860,    980,          640,        true};

}  // namespace marrowin
