#include "apps/desktop/src/platform/notifier.h"

namespace marrowin {
namespace {

// libnotify is loaded with the first notification.
class DesktopNotifierOnFirstUse final : public Notifier {
 public:
  Result<void, std::string> show(const std::string& title, const std::string& body) override {
    Notifier* notifier = TRY(module_.get());
    return notifier->show(title, body);
  }

 private:
  ServiceOnFirstUse<Notifier> module_{kNotifierModule};
};

}  // namespace

std::unique_ptr<Notifier> make_desktop_notifier() {
  return std::make_unique<DesktopNotifierOnFirstUse>();
}

}  // namespace marrowin
