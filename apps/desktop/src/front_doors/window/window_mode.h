// `marrowin`: the desktop window "main". A GTK window holds a WebKit view that
// shows the embedded page through the application's own URI scheme; the
// page's calls arrive through a script message handler with reply and go to
// the same bridge as in serve mode; events reach the page through its
// command client's hook. The view never leaves the application's origin and
// opens no other window.
//
// The window and its GTK dialogs live in a module that only this mode loads
// (main_window.cpp), so the other front doors map no GTK, WebKitGTK or
// JavaScriptCore library. The module calls back into the program.
#pragma once

#include <string_view>

namespace marrowin {

int run_window_mode(int argc, char** argv);

// The window's module and its entry point, which runs the window until it
// closes and answers the exit status.
inline constexpr std::string_view kWindowModule = "marrowin_window.so";
inline constexpr const char* kWindowEntry = "marrowin_window_main";

// The window cannot run at all: its module does not load, or GTK finds no
// display. Prints "error while running Marrowin: {cause}" and answers the exit
// status of the program's internal errors, 101.
int report_run_failure(std::string_view cause);

}  // namespace marrowin
