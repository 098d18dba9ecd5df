#include "core/base/program_module.h"

#include <dlfcn.h>

#include <cstdint>
#include <filesystem>

#include "core/base/elf_note.h"
#include "core/base/module_entry.h"
#include "core/base/program_files.h"
#include "marrowin_build_id.h"

namespace marrowin {
namespace {

constexpr std::string_view kBuildId = MARROWIN_BUILD_ID;
// The note of a module's file holds the id with its NUL (module_build_note.S).
constexpr std::string_view kBuildIdNoteDescriptor{MARROWIN_BUILD_ID, sizeof(MARROWIN_BUILD_ID)};
constexpr std::string_view kNoteOwner = "Marrowin";
constexpr std::uint32_t kBuildIdNote = 1;
constexpr const char* kEntrySymbol = "marrowin_module_entry";

std::string missing(const std::filesystem::path& path) {
  return "The module " + path.string() + " is missing: reinstall Marrowin";
}

std::string of_another_build(const std::filesystem::path& path) {
  return "The module " + path.string() +
         " was built for another version of Marrowin: "
         "reinstall Marrowin";
}

}  // namespace

Result<void, std::string> check_module_file(std::string_view file) {
  const auto path = program_files_directory() / file;
  auto note = read_elf_note(path, kNoteOwner, kBuildIdNote);
  if (!note && note.error() == std::errc::no_such_file_or_directory)
    return Err{missing(path)};
  if (!note)
    return Err{"The module " + path.string() + " cannot be read: " + note.error().message()};
  if (*note != kBuildIdNoteDescriptor)
    return Err{of_another_build(path)};
  return {};
}

Result<const void*, std::string> load_module_table(std::string_view file) {
  const auto path = program_files_directory() / file;
  if (std::error_code ignored; !std::filesystem::exists(path, ignored))
    return Err{missing(path)};
  // Every symbol is bound now, so a module whose libraries are missing
  // fails here with the loader's text instead of in the middle of a call.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr)
    return Err{"The module " + path.string() + " cannot be loaded: " + dlerror()};
  using Entry = const ModuleEntry*();
  auto* entry = reinterpret_cast<Entry*>(dlsym(handle, kEntrySymbol));
  if (entry == nullptr)
    return Err{of_another_build(path)};
  const ModuleEntry* module = entry();
  if (std::string_view(module->build_id) != kBuildId)
    return Err{of_another_build(path)};
  return module->table;
}

}  // namespace marrowin
