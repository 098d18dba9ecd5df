// `marrowin`: the desktop window "main". A GTK window holds a WebKit view that
// shows the embedded page through the application's own URI scheme; the
// page's calls arrive through a script message handler with reply and go to
// the same bridge as in serve mode; events reach the page through its
// command client's hook. The view never leaves the application's origin and
// opens no other window.
#pragma once

namespace marrowin {

int run_window_mode(int argc, char** argv);

}  // namespace marrowin
