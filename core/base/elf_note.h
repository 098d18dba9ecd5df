// The notes of an ELF file, read from the file without loading it, the way
// the program reads the build id of a module before it needs the module
// (program_module.h).
//
//   auto id = TRY(read_elf_note("lib/marrowin/marrowin_curl.so", "Marrowin", 1));
//   if (!id) ...  // no such note
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "core/base/result.h"

namespace marrowin {

// The descriptor of the first note of `owner` and `type` in the file's note
// segments; none when the file holds no such note or is no 64-bit ELF file
// of this machine's byte order. The error is the system's when the file
// cannot be read.
Result<std::optional<std::string>, std::error_code> read_elf_note(const std::filesystem::path& file,
                                                                  std::string_view owner,
                                                                  std::uint32_t type);

}  // namespace marrowin
