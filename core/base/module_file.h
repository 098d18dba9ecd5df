// A module's file (program_module.h) opened and checked before the loader
// sees it: a regular file, a whole ELF file, and carrying in its note this
// build's id and its own file's name, so that another module copied in its
// place is refused as damaged. Nothing of the file runs, and nothing waits: a
// FIFO in its place is refused, not read. The program then loads the module through the
// descriptor it checked, so the file cannot be swapped between the two.
//
//   UniqueFd file = TRY(open_module_file(program_files_directory() / "marrowin_curl.so"));
#pragma once

#include <filesystem>
#include <string>

#include "core/base/result.h"
#include "core/base/unique_fd.h"

namespace marrowin {

// The open file, or the one sentence for the user that names it: "The
// module PATH is missing: reinstall Marrowin", "... is damaged: ...", "...
// was built for another version of Marrowin: ...", or "... cannot be read:
// " and the system's reason.
Result<UniqueFd, std::string> open_module_file(const std::filesystem::path& path);

// The sentence for a module that, though its file passed the check above,
// turns out to be of another build once loaded.
std::string module_of_another_build(const std::filesystem::path& path);

}  // namespace marrowin
