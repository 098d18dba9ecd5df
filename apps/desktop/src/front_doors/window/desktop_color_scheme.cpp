#include "apps/desktop/src/front_doors/window/desktop_color_scheme.h"

#include <gio/gio.h>
#include <gtk/gtk.h>
#include <spdlog/spdlog.h>

#include <optional>

#include "apps/desktop/src/front_doors/window/color_scheme.h"

namespace marrowin {
namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettingsInterface = "org.freedesktop.portal.Settings";
constexpr const char* kAppearanceNamespace = "org.freedesktop.appearance";
constexpr const char* kColorSchemeKey = "color-scheme";
constexpr const char* kGtkPreferDark = "gtk-application-prefer-dark-theme";

// What GTK read from the user's settings before the portal's answer changed
// it: the choice to fall back on when the desktop states none.
struct Follower {
  bool gtk_prefers_dark = false;
};

// Older portals answer Read with the value wrapped in one more variant.
std::optional<std::uint32_t> color_scheme_number(GVariant* value) {
  GVariant* inner = g_variant_ref(value);
  while (g_variant_is_of_type(inner, G_VARIANT_TYPE_VARIANT)) {
    GVariant* unwrapped = g_variant_get_variant(inner);
    g_variant_unref(inner);
    inner = unwrapped;
  }
  std::optional<std::uint32_t> number;
  if (g_variant_is_of_type(inner, G_VARIANT_TYPE_UINT32))
    number = g_variant_get_uint32(inner);
  g_variant_unref(inner);
  return number;
}

void apply(const Follower& follower, GVariant* value) {
  const auto number = color_scheme_number(value);
  if (!number)
    return;
  const bool dark = page_prefers_dark(color_scheme_from_portal(*number), follower.gtk_prefers_dark);
  g_object_set(gtk_settings_get_default(), kGtkPreferDark, dark, nullptr);
  spdlog::info("colour scheme from the desktop settings: {}", dark ? "dark" : "light");
}

void on_setting_changed(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                        GVariant* parameters, gpointer data) {
  const gchar* name_space = nullptr;
  const gchar* key = nullptr;
  GVariant* value = nullptr;
  g_variant_get(parameters, "(&s&sv)", &name_space, &key, &value);
  if (g_str_equal(name_space, kAppearanceNamespace) && g_str_equal(key, kColorSchemeKey))
    apply(*static_cast<const Follower*>(data), value);
  g_variant_unref(value);
}

void on_read(GObject* bus, GAsyncResult* result, gpointer data) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &error);
  if (!reply) {
    // No portal, or one without the setting: GTK's own settings hold.
    spdlog::info("no colour scheme from the desktop settings: {}", error->message);
    g_error_free(error);
    return;
  }
  GVariant* value = g_variant_get_child_value(reply, 0);
  apply(*static_cast<const Follower*>(data), value);
  g_variant_unref(value);
  g_variant_unref(reply);
}

void on_bus(GObject*, GAsyncResult* result, gpointer data) {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_finish(result, &error);
  if (!bus) {
    spdlog::info("no colour scheme from the desktop settings: {}", error->message);
    g_error_free(error);
    return;
  }
  // Subscribed before reading, so that a change in between is not lost. The
  // subscription and the connection last as long as the program.
  g_dbus_connection_signal_subscribe(bus, kPortalName, kSettingsInterface, "SettingChanged",
                                     kPortalPath, kAppearanceNamespace, G_DBUS_SIGNAL_FLAGS_NONE,
                                     on_setting_changed, data, nullptr);
  g_dbus_connection_call(bus, kPortalName, kPortalPath, kSettingsInterface, "Read",
                         g_variant_new("(ss)", kAppearanceNamespace, kColorSchemeKey), nullptr,
                         G_DBUS_CALL_FLAGS_NONE, -1, nullptr, on_read, data);
}

}  // namespace

void follow_desktop_color_scheme() {
  static Follower follower;  // the signal calls back for as long as the program runs
  gboolean gtk_prefers_dark = FALSE;
  g_object_get(gtk_settings_get_default(), kGtkPreferDark, &gtk_prefers_dark, nullptr);
  follower.gtk_prefers_dark = gtk_prefers_dark;
  g_bus_get(G_BUS_TYPE_SESSION, nullptr, on_bus, &follower);
}

}  // namespace marrowin
