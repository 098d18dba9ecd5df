// A start-up failure as a user who started the program from a menu sees it:
// no terminal shows what was printed, so the same sentence appears in a small
// error dialog.
//
//   std::fprintf(stderr, "%s\n", sentence.c_str());
//   show_start_failure(sentence);
#pragma once

#include <string>

namespace marrowin {

// Returns when the user closes the dialog. Needs GTK initialised.
void show_start_failure(const std::string& sentence);

}  // namespace marrowin
