// Where the files that the program needs beside its executable live: the
// typesetting worker and the modules loaded on first use, in lib/marrowin/
// next to the bin/ folder that holds the running executable. The build folder
// is laid out like an installed tree, so a build runs where it was built and
// an installed tree runs wherever it is moved.
//
//   std::filesystem::path worker = program_files_directory() / "typst-worker";
#pragma once

#include <filesystem>

namespace marrowin {

// Empty when the running executable cannot be found.
std::filesystem::path program_files_directory();

}  // namespace marrowin
