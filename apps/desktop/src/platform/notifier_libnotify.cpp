#include <libnotify/notify.h>

#include "apps/desktop/src/platform/notifier.h"
#include "core/base/module_entry.h"

namespace marrowin {
namespace {

constexpr const char* kApplicationName = "Marrowin";

class LibnotifyNotifier final : public Notifier {
 public:
  Result<void, std::string> show(const std::string& title, const std::string& body) override {
    // libnotify keeps its application name process-wide; it is set once,
    // by the first notification shown.
    static const bool initialised = notify_init(kApplicationName);
    if (!initialised)
      return Err{std::string("couldn't start desktop notifications")};
    NotifyNotification* notification =
        notify_notification_new(title.c_str(), body.c_str(), nullptr);
    GError* error = nullptr;
    const bool shown = notify_notification_show(notification, &error);
    g_object_unref(notification);
    if (shown)
      return {};
    std::string message = error ? error->message : "the notification was not shown";
    if (error)
      g_error_free(error);
    return Err{std::move(message)};
  }
};

constexpr ServiceTable<Notifier> kNotifierTable{
    []() -> Notifier* { return new LibnotifyNotifier(); }};

}  // namespace
}  // namespace marrowin

const marrowin::ModuleEntry* marrowin_module_entry() {
  return marrowin::module_entry<marrowin::kNotifierTable>();
}
