// A stand-in for the desktop's settings portal on the tests' private session
// bus. It answers the colour scheme given first (as the real portal answers
// Read, wrapped in one more variant), and on each SIGUSR1 moves to the next
// one given (after the last, the first again) and announces the change. It prints "ready" once it
// owns the portal's name.
//
//   fake_settings_portal 1 2 &    # dark; after `kill -USR1 $!`, light; then dark
#include <gio/gio.h>
#include <glib-unix.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr const char* kSettingsXml = R"(
<node>
  <interface name="org.freedesktop.portal.Settings">
    <method name="Read">
      <arg type="s" name="namespace" direction="in"/>
      <arg type="s" name="key" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <signal name="SettingChanged">
      <arg type="s" name="namespace"/>
      <arg type="s" name="key"/>
      <arg type="v" name="value"/>
    </signal>
  </interface>
</node>)";

struct Portal {
  std::vector<guint32> schemes;
  std::size_t current = 0;
  GDBusConnection* bus = nullptr;
};

void on_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
             GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
  const auto* portal = static_cast<Portal*>(data);
  const gchar* name_space = nullptr;
  const gchar* key = nullptr;
  g_variant_get(parameters, "(&s&s)", &name_space, &key);
  if (!g_str_equal(method, "Read") || !g_str_equal(name_space, "org.freedesktop.appearance") ||
      !g_str_equal(key, "color-scheme")) {
    g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.portal.Error.NotFound",
                                               "Requested setting not found");
    return;
  }
  GVariant* scheme = g_variant_new_uint32(portal->schemes[portal->current]);
  g_dbus_method_invocation_return_value(invocation,
                                        g_variant_new("(v)", g_variant_new_variant(scheme)));
}

gboolean next_scheme(gpointer data) {
  auto* portal = static_cast<Portal*>(data);
  portal->current = (portal->current + 1) % portal->schemes.size();
  g_dbus_connection_emit_signal(
      portal->bus, nullptr, "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings",
      "SettingChanged",
      g_variant_new("(ssv)", "org.freedesktop.appearance", "color-scheme",
                    g_variant_new_uint32(portal->schemes[portal->current])),
      nullptr);
  return G_SOURCE_CONTINUE;
}

void on_bus(GDBusConnection* bus, const gchar*, gpointer data) {
  auto* portal = static_cast<Portal*>(data);
  portal->bus = bus;
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kSettingsXml, nullptr);
  static const GDBusInterfaceVTable calls{on_call, nullptr, nullptr, {}};
  g_dbus_connection_register_object(bus, "/org/freedesktop/portal/desktop", node->interfaces[0],
                                    &calls, portal, nullptr, nullptr);
  g_dbus_node_info_unref(node);
}

void on_name(GDBusConnection*, const gchar*, gpointer) {
  std::puts("ready");
  std::fflush(stdout);
}

void on_name_lost(GDBusConnection*, const gchar*, gpointer) {
  std::fputs("fake_settings_portal: couldn't own the portal's name\n", stderr);
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  Portal portal;
  for (int i = 1; i < argc; ++i)
    portal.schemes.push_back(static_cast<guint32>(std::strtoul(argv[i], nullptr, 10)));
  if (portal.schemes.empty()) {
    std::fputs("usage: fake_settings_portal SCHEME...\n", stderr);
    return 2;
  }
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_bus_own_name(G_BUS_TYPE_SESSION, "org.freedesktop.portal.Desktop", G_BUS_NAME_OWNER_FLAGS_NONE,
                 on_bus, on_name, on_name_lost, &portal, nullptr);
  g_unix_signal_add(SIGUSR1, next_scheme, &portal);
  g_unix_signal_add(
      SIGTERM,
      [](gpointer data) -> gboolean {
        g_main_loop_quit(static_cast<GMainLoop*>(data));
        return G_SOURCE_REMOVE;
      },
      loop);
  g_main_loop_run(loop);
  return 0;
}
