#include "apps/desktop/src/front_doors/window/window_icon.h"

#include <gtk/gtk.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <string>

#include "apps/desktop/src/lib/app_configuration.h"

namespace marrowin {
namespace {

// The sizes a window manager picks from for title bars, task switchers and
// docks; larger ones come from the installed icon theme.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

std::filesystem::path icon_file(const std::filesystem::path& program_files, int size) {
  const std::string folder = std::to_string(size) + "x" + std::to_string(size);
  return program_files / "icons" / "hicolor" / folder / "apps" /
         (std::string(kAppIdentity.identifier) + ".png");
}

}  // namespace

void set_default_window_icon(const std::filesystem::path& program_files) {
  GList* icons = nullptr;
  for (const int size : kIconSizes) {
    const auto file = icon_file(program_files, size);
    GError* error = nullptr;
    GdkPixbuf* icon = gdk_pixbuf_new_from_file(file.c_str(), &error);
    if (!icon) {
      spdlog::warn("couldn't load the window icon {}: {}", file.string(), error->message);
      g_error_free(error);
      g_list_free_full(icons, g_object_unref);
      return;
    }
    icons = g_list_append(icons, icon);
  }
  gtk_window_set_default_icon_list(icons);
  g_list_free_full(icons, g_object_unref);
}

}  // namespace marrowin
