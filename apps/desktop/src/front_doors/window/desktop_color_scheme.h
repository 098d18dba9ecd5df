// Keeps GTK's prefer-dark setting, from which the web view tells the page
// whether the desktop is dark, in step with the desktop's colour scheme as
// the settings portal (xdg-desktop-portal) states it, now and whenever the
// user changes it. Without a portal GTK's own settings stay as they are.
//
//   gtk_init_check(&argc, &argv);
//   follow_desktop_color_scheme();
#pragma once

namespace marrowin {

// Call once, on the GTK main thread, after GTK is initialised; it asks the
// portal without waiting, so the answer may come after the window shows.
void follow_desktop_color_scheme();

}  // namespace marrowin
