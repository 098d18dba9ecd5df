#include "core/base/program_module.h"

#include <dlfcn.h>

#include "core/base/program_files.h"

namespace marrowin {

Result<void*, std::string> module_symbol(std::string_view module, const char* entry) {
  const auto path = program_files_directory() / module;
  // Every symbol is bound now, so a module that does not fit this program
  // fails here with the loader's text instead of in the middle of a call.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr)
    return Err{std::string(dlerror())};
  void* address = dlsym(handle, entry);
  if (address == nullptr)
    return Err{std::string(dlerror())};
  return address;
}

}  // namespace marrowin
