// Folders and files that only their owner may read.
//
// The data folder holds the profile, resumes, letters and notes, so it is
// made 0700 and every file the program writes there 0600, whatever the
// umask; a folder or file that already exists with wider rights is tightened,
// and one that its owner made read-only stays so.
//
//   if (auto failure = make_private_folder(data_dir))
//     fail("creating " + data_dir.string() + ": " + failure.message());
//   const int log = open_private_file_to_append(data_dir / "marrowin.log");
//   restrict_to_owner(data_dir / "marrowin.db");
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "core/base/result.h"

namespace marrowin {

// Creates `folder` with any missing parents and leaves it at most 0700. The error is
// the one of creating it; a folder that exists but cannot be tightened (one
// of another owner) is used as it is.
std::error_code make_private_folder(const std::filesystem::path& folder);

// Tightens an existing `file` to at most 0600; a missing file is no error. It works
// by the file's name and opens no descriptor: closing any descriptor of a
// file drops every lock the process holds on it, and SQLite's locks on a
// database that is open must stay.
std::error_code restrict_to_owner(const std::filesystem::path& file);

// Adds the owner's right to write to `file` and keeps every other right it
// has, when it is a regular file of this process's user; a link in its
// place is not followed, and anything else is left as it is. Like
// `restrict_to_owner`, it keeps every lock the process holds on the file.
void give_owner_the_right_to_write(const std::filesystem::path& file);

// Opens `file` to append to, creating it 0600 when missing and tightening it
// to 0600 when it exists; -1 when it cannot be opened or is no regular file.
// It is opened without waiting, and a pipe, a device or a link found in its
// place is left unwritten: a pipe without a reader would otherwise hold the
// caller for ever.
int open_private_file_to_append(const std::filesystem::path& file);

// Writes all of `bytes` to `fd`, resuming after interruptions and short
// writes; false when the system refuses the rest (a full disk).
bool write_all(int fd, std::string_view bytes);

// Replaces `file` with `bytes` through a 0600 temporary file beside it and a
// rename, so that a crash never leaves half a file.
Result<void, std::string> write_private_file(const std::filesystem::path& file,
                                             std::string_view bytes);

}  // namespace marrowin
