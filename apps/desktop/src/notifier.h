// Desktop notifications: a title and a short body in the system's
// notification area.
//
//   auto notifier = make_desktop_notifier();
//   notifier->notify("Follow up", "Three applications are waiting");
#pragma once

#include <memory>
#include <string>

#include "apps/desktop/src/command.h"

namespace marrowin {

class Notifier {
 public:
  virtual ~Notifier() = default;
  [[nodiscard]] virtual Result<Done, std::string> notify(const std::string& title,
                                                         const std::string& body) = 0;
};

std::unique_ptr<Notifier> make_desktop_notifier();

}  // namespace marrowin
