// A path given as text, by the page or by a script, is refused when it holds
// a NUL byte. The system's file functions read a path only up to its first
// NUL, so checks made on the whole text (its extension, its folder) would
// pass for one name while another file is opened: "/keys/id\0.txt" passes
// as a text file and reads "/keys/id".
//
//   TRY(check_path_text(path));  // before anything touches the file system
#pragma once

#include <string>
#include <string_view>

#include "core/base/result.h"

namespace marrowin {

inline constexpr std::string_view kPathWithNul = "A file path can't contain a NUL character.";

[[nodiscard]] inline Result<void, std::string> check_path_text(std::string_view path) {
  if (path.find('\0') != std::string_view::npos)
    return Err{std::string(kPathWithNul)};
  return {};
}

}  // namespace marrowin
