#include <libnotify/notify.h>

#include <mutex>

#include "apps/desktop/src/app_configuration.h"
#include "apps/desktop/src/notifier.h"

namespace marrowin {
namespace {

class LibnotifyNotifier final : public Notifier {
 public:
  Result<Done, std::string> notify(const std::string& title, const std::string& body) override {
    std::lock_guard lock(mutex_);
    if (!notify_is_initted() && !notify_init(kAppIdentity.product_name.data())) {
      return Err{std::string("Couldn't reach the notification service")};
    }
    NotifyNotification* note = notify_notification_new(title.c_str(), body.c_str(), nullptr);
    GError* error = nullptr;
    const bool shown = notify_notification_show(note, &error);
    g_object_unref(note);
    if (shown)
      return Done{};
    std::string message = error ? error->message : "unknown error";
    if (error)
      g_error_free(error);
    return Err{"Couldn't show the notification: " + message};
  }

 private:
  std::mutex mutex_;
};

}  // namespace

std::unique_ptr<Notifier> make_desktop_notifier() {
  return std::make_unique<LibnotifyNotifier>();
}

}  // namespace marrowin
