#include "core/base/program_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "core/base/module_entry.h"
#include "core/base/module_file.h"
#include "core/base/program_files.h"
#include "core/base/unique_fd.h"
#include "marrowin_build_id.h"

namespace marrowin {
namespace {

constexpr std::string_view kBuildId = MARROWIN_BUILD_ID;
constexpr const char* kEntrySymbol = "marrowin_module_entry";

// A module loaded through the descriptor its file was checked on, and
// unloaded again if it is refused after all. The loader knows the module by
// that descriptor's /proc name, so the descriptor stays open as long as the
// module: a later descriptor of the same number would otherwise be taken for
// the module by that name.
class LoadedModule {
 public:
  static Result<LoadedModule, std::string> load(UniqueFd file, const std::filesystem::path& path) {
    const std::string name = "/proc/self/fd/" + std::to_string(file.get());
    // Every symbol is bound now, so a module whose libraries are missing
    // fails here with the loader's text instead of in the middle of a call.
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
      return Err{"The module " + path.string() + " cannot be loaded: " + loader_error(name)};
    return LoadedModule(std::move(file), handle);
  }

  LoadedModule(LoadedModule&& other) noexcept
      : file_(std::move(other.file_)), handle_(std::exchange(other.handle_, nullptr)) {}
  LoadedModule& operator=(LoadedModule&&) = delete;
  ~LoadedModule() {
    if (handle_ != nullptr)
      dlclose(handle_);
  }

  void* symbol(const char* name) const { return dlsym(handle_, name); }

  // Keeps the module, and the descriptor it is known by, until the process
  // ends.
  void keep() && {
    handle_ = nullptr;
    file_.release();
  }

 private:
  LoadedModule(UniqueFd file, void* handle) : file_(std::move(file)), handle_(handle) {}

  // The loader's text, without the /proc name it starts with when the fault
  // is the module's own: the sentence names the module's file already.
  static std::string loader_error(std::string_view name) {
    std::string_view text = dlerror();
    if (text.starts_with(name) && text.substr(name.size()).starts_with(": "))
      text.remove_prefix(name.size() + 2);
    return std::string(text);
  }

  UniqueFd file_;
  void* handle_;
};

Result<const void*, std::string> load_checked_module(const std::filesystem::path& path) {
  UniqueFd file = TRY(open_module_file(path));
  LoadedModule module = TRY(LoadedModule::load(std::move(file), path));
  // The file's note was this build's; its entry answers from the same bytes
  // unless the file was changed in place since, and the table is read only
  // once the entry agrees.
  using Entry = const ModuleEntry*();
  auto* entry = reinterpret_cast<Entry*>(module.symbol(kEntrySymbol));
  if (entry == nullptr)
    return Err{module_of_another_build(path)};
  const ModuleEntry* answered = entry();
  if (std::string_view(answered->build_id) != kBuildId)
    return Err{module_of_another_build(path)};
  std::move(module).keep();
  return answered->table;
}

}  // namespace

Result<void, std::string> check_module_file(std::string_view file) {
  TRY(open_module_file(program_files_directory() / file));
  return {};
}

Result<const void*, std::string> load_module_table(std::string_view file) {
  // Never destroyed: a thread may still load a module while the process
  // exits, and loaded modules stay loaded anyway.
  static auto& mutex = *new std::mutex;
  static auto& tables = *new std::map<std::string, const void*, std::less<>>;
  const std::lock_guard lock(mutex);
  if (const auto loaded = tables.find(file); loaded != tables.end())
    return loaded->second;
  const void* table = TRY(load_checked_module(program_files_directory() / file));
  tables.emplace(file, table);
  return table;
}

}  // namespace marrowin
