// Desktop notifications: one title and one body, shown at once.
//
// Showing fails with the notification service's own error text, for example
// when no notification daemon is running on the session bus:
//
//   auto notifier = make_desktop_notifier();
//   TRY(notifier->show("Reply at Acme", "Platform Engineer"));
#pragma once

#include <memory>
#include <string>

#include "core/base/program_module.h"
#include "core/base/result.h"

namespace marrowin {

class Notifier {
 public:
  virtual ~Notifier() = default;
  virtual Result<void, std::string> show(const std::string& title, const std::string& body) = 0;
};

// The freedesktop notification service through libnotify, loaded with the
// first notification. Safe to use from any one thread at a time.
std::unique_ptr<Notifier> make_desktop_notifier();

// The module that holds the libnotify notifier.
inline constexpr ServiceModule<Notifier> kNotifierModule{"marrowin_notifier.so"};

}  // namespace marrowin
