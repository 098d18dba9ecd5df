#include "core/base/module_file.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdint>
#include <string_view>

#include "core/base/elf_note.h"
#include "marrowin_build_id.h"

namespace marrowin {
namespace {

// The note of a module's file holds the build id and then the name of the
// module's file, each with its NUL (module_build_note.S).
constexpr std::string_view kBuildIdField{MARROWIN_BUILD_ID, sizeof(MARROWIN_BUILD_ID)};
constexpr std::string_view kNoteOwner = "Marrowin";
constexpr std::uint32_t kModuleNote = 1;

std::string sentence(const std::filesystem::path& path, std::string_view what) {
  return "The module " + path.string() + " " + std::string(what);
}

std::string damaged(const std::filesystem::path& path) {
  return sentence(path, "is damaged: reinstall Marrowin");
}

// Another module of this build in the file's place would answer a table of
// another shape than the one the program asks the file's name for.
bool names_its_file(std::string_view note, const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  return note.substr(kBuildIdField.size()) == std::string_view(name.c_str(), name.size() + 1);
}

std::string cannot_be_read(const std::filesystem::path& path, const std::error_code& reason) {
  return sentence(path, "cannot be read: " + reason.message());
}

}  // namespace

std::string module_of_another_build(const std::filesystem::path& path) {
  return sentence(path, "was built for another version of Marrowin: reinstall Marrowin");
}

Result<UniqueFd, std::string> open_module_file(const std::filesystem::path& path) {
  // Non-blocking, so that a FIFO in the module's place does not wait for a
  // writer; what was opened is then checked to be a regular file.
  UniqueFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!file && errno == ENOENT)
    return Err{sentence(path, "is missing: reinstall Marrowin")};
  if (!file)
    return Err{cannot_be_read(path, {errno, std::system_category()})};
  auto note = read_elf_note(file.get(), kNoteOwner, kModuleNote);
  if (!note && note.error().kind == ElfReadError::Kind::Damaged)
    return Err{damaged(path)};
  if (!note)
    return Err{cannot_be_read(path, note.error().system)};
  if (!*note || !(*note)->starts_with(kBuildIdField))
    return Err{module_of_another_build(path)};
  if (!names_its_file(**note, path))
    return Err{damaged(path)};
  return file;
}

}  // namespace marrowin
