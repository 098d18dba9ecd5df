// Reading a file that the user named, as a whole, without surprises: only a
// regular file (links followed), never more than a cap, and never waiting on
// a pipe or a device, which could otherwise block for ever or never end.
//
//   auto bytes = read_regular_file(path, 32 << 20);
//   if (!bytes && bytes.error().kind == FileReadError::Kind::TooLarge) ...
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/base/result.h"

namespace marrowin {

struct FileReadError {
  enum class Kind {
    NotARegularFile,  // a folder, pipe, socket or device
    TooLarge,         // more than the cap
    System,           // the operating system's error, in `system`
  };
  Kind kind;
  std::error_code system;
};

Result<std::string, FileReadError> read_regular_file(const std::filesystem::path& path,
                                                     std::size_t max_bytes);

}  // namespace marrowin
