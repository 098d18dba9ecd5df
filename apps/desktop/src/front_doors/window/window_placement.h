// Where the main window opens, given the size and position it was saved
// with and the screens as they are now. Screens change between runs (a
// laptop leaves its dock, a resolution drops), and a window restored as
// saved could open larger than every screen, which the web view cannot
// paint, or where no screen shows it, out of the user's reach.
//
// The window goes to the monitor it overlaps most, or to the primary one
// when it overlaps none. Its size shrinks to that monitor's work area, but
// not below the window's minimum size unless the work area is smaller
// still; then it moves inside the work area. A window that already fits
// stays as saved.
//
// The window manager's frame (title bar and borders) counts too: the whole
// framed window fits the work area, and the contents give up the room the
// frame takes. Rectangles hold, as GTK reports them, the frame's top-left
// corner and the size of the contents.
//
//   const ScreenRect shown = fit_to_work_areas(saved, work_areas, {980, 640}, frame);
#pragma once

#include <span>

namespace marrowin {

struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool operator==(const ScreenRect&) const = default;
};

struct ScreenSize {
  int width = 0;
  int height = 0;
};

// How far the window manager's frame reaches beyond the window's contents
// on each side; none before the window is shown, or without a manager.
struct FrameExtents {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

// `work_areas` holds every monitor's work area, the primary monitor's first;
// with none, the window stays as saved.
ScreenRect fit_to_work_areas(const ScreenRect& saved, std::span<const ScreenRect> work_areas,
                             ScreenSize minimum, FrameExtents frame = {});

// A wanted size shrunk to a work area by the same rule.
ScreenSize fit_to_work_area(ScreenSize wanted, const ScreenRect& work_area, ScreenSize minimum,
                            FrameExtents frame = {});

}  // namespace marrowin
