// Modules among the program's files (program_files.h) that hold code whose
// libraries only some runs need: the window with GTK and WebKitGTK, libcurl
// for HTTP, the desktop services with libsecret, libnotify and GIO, and the
// PDF reader with Poppler. A module is loaded when first asked for and stays
// loaded until the process ends, so `marrowin call` maps none of them unless
// a command uses one.
//
// A module answers a table of what it offers through its one entry
// (module_entry.h), with the id of the build that made it; a module of
// another build is refused, so a table is only read by the build that
// declared its shape. The same id, with the name of the module's file, is a
// note of that file, read before the module is loaded (module_file.h), so a
// table is only asked of the module that declares it. The program checks
// every module once at start without loading any, and loads a module only
// through the file it has just checked, so no code of a damaged module or of
// one of another build ever runs. Every refusal is one sentence for the user.
//
//   TRY(check_module(kCurlModule));                        // at start
//   const HttpTransportTable* http = TRY(load_module(kCurlModule));
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "core/base/result.h"

namespace marrowin {

// A module's file in the program's files, and the table its entry answers.
template <class Table>
struct ProgramModule {
  std::string_view file;
};

// Whether the module's file is there, whole and of this build, read without
// loading it: "The module PATH is missing: reinstall Marrowin", "... is
// damaged: reinstall Marrowin", or "... was built for another version of
// Marrowin: reinstall Marrowin".
Result<void, std::string> check_module_file(std::string_view file);

// Loads the module, which stays loaded, and answers its table once its
// build is checked; loading it again answers the same table.
Result<const void*, std::string> load_module_table(std::string_view file);

template <class Table>
Result<void, std::string> check_module(ProgramModule<Table> module) {
  return check_module_file(module.file);
}

template <class Table>
Result<const Table*, std::string> load_module(ProgramModule<Table> module) {
  const void* table = TRY(load_module_table(module.file));
  return static_cast<const Table*>(table);
}

// The table of a module that offers one platform service: each call makes a
// new one, which the program owns, from what the program hands it (none for
// most services).
template <class Service, class... MakeArgs>
struct ServiceTable {
  Service* (*make)(MakeArgs...);
};

template <class Service, class... MakeArgs>
using ServiceModule = ProgramModule<ServiceTable<Service, MakeArgs...>>;

// A platform service made by its module, from `args`, the first time it is
// needed; a module that does not load fails every use with its sentence.
// Safe to use from any thread.
template <class Service, class... MakeArgs>
class ServiceOnFirstUse {
 public:
  explicit ServiceOnFirstUse(ServiceModule<Service, MakeArgs...> module, MakeArgs... args)
      : module_(module), args_(std::move(args)...) {}

  Result<Service*, std::string> get() {
    std::call_once(loaded_, [this] {
      auto table = load_module(module_);
      if (!table) {
        failure_ = table.release_error();
        return;
      }
      service_.reset(std::apply((*table)->make, args_));
    });
    if (!service_)
      return Err{failure_};
    return service_.get();
  }

 private:
  ServiceModule<Service, MakeArgs...> module_;
  std::tuple<MakeArgs...> args_;
  std::once_flag loaded_;
  std::unique_ptr<Service> service_;
  std::string failure_;
};

}  // namespace marrowin
