// `marrowin`: the desktop window "main". A GTK window holds a WebKit view that
// shows the embedded page through the application's own URI scheme; the
// page's calls arrive through a script message handler with reply and go to
// the same bridge as in serve mode; events reach the page through its
// command client's hook. The view never leaves the application's origin and
// opens no other window. SIGINT, SIGTERM and SIGHUP close the window as its
// close button does, its state kept (lib/stop_signals.h).
//
// The window and its GTK dialogs live in a module that only this mode loads
// (main_window.cpp, window_host.h), so the other front doors map no GTK,
// WebKitGTK or JavaScriptCore library. When the window cannot run at all (its
// module does not load, or GTK finds no display), the program prints
// "error while running Marrowin: {cause}" and ends with the status of its
// internal errors, 101.
#pragma once

namespace marrowin {

int run_window_mode(int argc, char** argv);

}  // namespace marrowin
