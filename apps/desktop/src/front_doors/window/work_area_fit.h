// The main window on the screens' work areas, through GTK: the work areas
// GDK reports, the size the window opens at, and a second fit once the
// window manager has framed the window. Before the window shows, its frame
// is unknown, so the first fit leaves room for none; a manager's title bar
// could then push the window's foot (and the sidebar's "Add a job") past
// the work area of a small screen. The second fit brings the whole framed
// window inside, lowering the minimum size only where the work area lacks
// room for it. The arithmetic is window_placement's.
//
//   set_opening_size(window, fit_to_work_area(wanted, work_areas.front(), minimum), minimum);
//   fit_frame_once_shown(window, minimum);
#pragma once

#include <gtk/gtk.h>

#include <vector>

#include "apps/desktop/src/front_doors/window/window_placement.h"

namespace marrowin {

// Every monitor's work area (without the desktop's panels and docks), the
// primary monitor's first.
std::vector<ScreenRect> monitor_work_areas();

// The size the window opens at. It may be below `minimum` only on a screen
// smaller still, which the window's minimum size then follows.
void set_opening_size(GtkWindow* window, ScreenSize size, ScreenSize minimum);

// When the window first shows, fits it with its frame to the work area it
// is on; a maximized or full-screen window keeps its place.
void fit_frame_once_shown(GtkWindow* window, ScreenSize minimum);

}  // namespace marrowin
