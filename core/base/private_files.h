// Folders and files that only their owner may read.
//
// The data folder holds the profile, resumes, letters and notes, so it is
// made 0700 and every file the program writes there 0600, whatever the
// umask; a folder or file that already exists with wider rights is tightened.
//
//   if (auto failure = make_private_folder(data_dir))
//     fail("creating " + data_dir.string() + ": " + failure.message());
//   make_private_file(data_dir / "marrowin.log", IfMissing::Create);
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "core/base/result.h"

namespace marrowin {

// Creates `folder` with any missing parents and leaves it 0700. The error is
// the one of creating it; a folder that exists but cannot be tightened (one
// of another owner) is used as it is.
std::error_code make_private_folder(const std::filesystem::path& folder);

enum class IfMissing { Create, Skip };

// Leaves `file` 0600, creating it empty first when it is missing and asked
// to. A missing file that is not to be created is no error.
std::error_code make_private_file(const std::filesystem::path& file, IfMissing missing);

// Replaces `file` with `bytes` through a 0600 temporary file beside it and a
// rename, so that a crash never leaves half a file.
Result<void, std::string> write_private_file(const std::filesystem::path& file,
                                             std::string_view bytes);

}  // namespace marrowin
