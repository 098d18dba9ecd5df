#include <gio/gio.h>
#include <spdlog/spdlog.h>

#include "apps/desktop/src/platform/opener.h"
#include "core/base/module_entry.h"

namespace marrowin {
namespace {

// Takes the error; a D-Bus error names services and interfaces, which tell
// the user nothing, so it becomes a plain sentence and its text is logged.
std::string take_message(GError* error) {
  if (!error)
    return "unknown error";
  std::string message = error->message;
  if (error->domain == G_DBUS_ERROR || g_dbus_error_is_remote_error(error)) {
    spdlog::warn("desktop service error: {}", message);
    message = "the desktop did not answer";
  }
  g_error_free(error);
  return message;
}

// The file manager selects the file in its folder; the standard interface
// takes a list of file URIs.
bool show_in_file_manager(const gchar* file_uri, GError** error) {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, error);
  if (!bus)
    return false;
  const gchar* uris[] = {file_uri, nullptr};
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
      "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
      G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, error);
  g_object_unref(bus);
  if (!reply)
    return false;
  g_variant_unref(reply);
  return true;
}

class GioOpener final : public Opener {
 public:
  Result<void, std::string> open_url(const std::string& url) override {
    GError* error = nullptr;
    if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) {
      return Err{"Couldn't open the link: " + take_message(error)};
    }
    return {};
  }

  // Without a file manager on the session bus (a desktop that has none, or
  // one that does not offer the interface), the file's folder opens in
  // whatever the desktop opens folders with.
  Result<void, std::string> reveal(const std::filesystem::path& file) override {
    GError* error = nullptr;
    gchar* file_uri = g_filename_to_uri(file.c_str(), nullptr, &error);
    if (!file_uri)
      return Err{"Couldn't show the file: " + take_message(error)};
    const bool shown = show_in_file_manager(file_uri, &error);
    g_free(file_uri);
    if (shown)
      return {};
    spdlog::info("no file manager showed the file ({}); opening its folder", error->message);
    g_clear_error(&error);

    gchar* folder_uri = g_filename_to_uri(file.parent_path().c_str(), nullptr, &error);
    const bool opened =
        folder_uri != nullptr && g_app_info_launch_default_for_uri(folder_uri, nullptr, &error);
    g_free(folder_uri);
    if (!opened)
      return Err{"Couldn't show the file: " + take_message(error)};
    return {};
  }
};

constexpr ServiceTable<Opener> kOpenerTable{[]() -> Opener* { return new GioOpener(); }};

}  // namespace
}  // namespace marrowin

const marrowin::ModuleEntry* marrowin_module_entry() {
  return marrowin::module_entry<marrowin::kOpenerTable>();
}
