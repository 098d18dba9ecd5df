// The icon of every window of the program (the main window and its dialogs),
// read from the program's own files (lib/marrowin/icons/, laid out like the
// hicolor icon theme) so that it shows without an installed icon theme.
//
//   gtk_init_check(&argc, &argv);
//   set_default_window_icon(program_files_directory());
#pragma once

#include <filesystem>

namespace marrowin {

// An icon that cannot be read is logged as a warning; the windows then keep
// GTK's default icon.
void set_default_window_icon(const std::filesystem::path& program_files);

}  // namespace marrowin
