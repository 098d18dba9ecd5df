// The notes of an ELF file, read from an open descriptor without loading the
// file, the way the program reads the build id of a module before any of the
// module's code runs (module_file.h). The file is first checked to be a
// whole ELF file: a regular file whose headers, segments and section table
// all lie within it, so that a file cut short is refused here rather than
// faulting the loader once it maps what is missing.
//
//   auto id = read_elf_note(fd, "Marrowin", 1);
//   if (!id && id.error().kind == ElfReadError::Kind::Damaged) ...
//   if (id && !*id) ...  // no such note
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "core/base/result.h"

namespace marrowin {

struct ElfReadError {
  enum class Kind {
    Damaged,  // not a regular file, not a 64-bit ELF file of this machine's
              // byte order, or cut short
    System,   // the operating system's error, in `system`
  };
  Kind kind;
  std::error_code system;
};

// The descriptor of the first note of `owner` and `type` in the file's note
// segments; none when the file holds no such note.
Result<std::optional<std::string>, ElfReadError> read_elf_note(int fd, std::string_view owner,
                                                               std::uint32_t type);

}  // namespace marrowin
