// Modules among the program's files (program_files.h) that hold code whose
// libraries only some runs need: the window with GTK and WebKitGTK, the
// desktop services with libsecret, libnotify and GIO, and the PDF reader with
// Poppler. A module is loaded when first asked for and stays loaded until the
// process ends, so `marrowin call` maps none of them unless a command uses
// one.
//
//   auto run = TRY(module_entry<int(int, char**)>("marrowin_window.so", "marrowin_window_main"));
//   return run(argc, argv);
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "core/base/result.h"

namespace marrowin {

// The address of `entry` in the module; the error is the loader's text.
Result<void*, std::string> module_symbol(std::string_view module, const char* entry);

template <class Signature>
Result<Signature*, std::string> module_entry(std::string_view module, const char* entry) {
  void* address = TRY(module_symbol(module, entry));
  return reinterpret_cast<Signature*>(address);
}

// A platform service made by a module's entry point the first time it is
// needed; a module that does not load fails every use with the loader's
// text. Safe to use from any thread.
template <class Service>
class ServiceOnFirstUse {
 public:
  ServiceOnFirstUse(std::string_view module, const char* entry) : module_(module), entry_(entry) {}

  Result<Service*, std::string> get() {
    std::call_once(loaded_, [this] {
      auto make = module_entry<Service*()>(module_, entry_);
      if (!make) {
        failure_ = make.error();
        return;
      }
      service_.reset((*make)());
    });
    if (!service_)
      return Err{failure_};
    return service_.get();
  }

 private:
  std::string module_;
  const char* entry_;
  std::once_flag loaded_;
  std::unique_ptr<Service> service_;
  std::string failure_;
};

}  // namespace marrowin
