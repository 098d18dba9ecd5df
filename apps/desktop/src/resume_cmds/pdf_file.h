// Writing an exported PDF where the user chose, safely: the bytes go to a
// temporary file in the same folder, which is then renamed over the target,
// so a failed write leaves an earlier PDF of that name as it was. A failure
// reads "Couldn't write {path}: {reason}".
//
//   TRY(check_export_path(req.path, ctx.state.data_dir));  // export_checks.h
//   TRY(write_pdf_file(req.path, pdf.bytes));
#pragma once

#include <string>
#include <string_view>

#include "apps/desktop/src/command_types/command.h"

namespace marrowin {

// "Couldn't write {path}: {reason}".
std::string write_failure_message(std::string_view path, std::string_view reason);

// Replaces the file's whole content with the bytes, or leaves it untouched.
CommandResult<Done> write_pdf_file(std::string_view path, std::string_view bytes);

}  // namespace marrowin
