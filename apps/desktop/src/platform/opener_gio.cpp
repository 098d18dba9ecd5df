#include <gio/gio.h>

#include "apps/desktop/src/platform/opener.h"

namespace marrowin {
namespace {

std::string take_message(GError* error) {
  std::string message = error ? error->message : "unknown error";
  if (error)
    g_error_free(error);
  return message;
}

class GioOpener final : public Opener {
 public:
  Result<Done, std::string> open_url(const std::string& url) override {
    GError* error = nullptr;
    if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) {
      return Err{"Couldn't open the link: " + take_message(error)};
    }
    return Done{};
  }

  // The file manager selects the file in its folder; the standard interface
  // takes a list of file URIs.
  Result<Done, std::string> reveal(const std::filesystem::path& file) override {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus)
      return Err{"Couldn't show the file: " + take_message(error)};
    gchar* uri = g_filename_to_uri(file.c_str(), nullptr, &error);
    if (!uri) {
      g_object_unref(bus);
      return Err{"Couldn't show the file: " + take_message(error)};
    }
    const gchar* uris[] = {uri, nullptr};
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
        "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
    g_free(uri);
    g_object_unref(bus);
    if (!reply)
      return Err{"Couldn't show the file: " + take_message(error)};
    g_variant_unref(reply);
    return Done{};
  }
};

}  // namespace
}  // namespace marrowin

extern "C" marrowin::Opener* marrowin_system_opener() {
  return new marrowin::GioOpener();
}
