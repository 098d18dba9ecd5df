#include "apps/desktop/src/front_doors/window/work_area_fit.h"

#include <algorithm>
#include <utility>

namespace marrowin {
namespace {

// The window's minimum size, lowered to `size` only where `size` is smaller:
// on a work area without room for the minimum.
void limit_minimum_size(GtkWindow* window, ScreenSize size, ScreenSize minimum) {
  GdkGeometry hints{};
  hints.min_width = std::min(minimum.width, size.width);
  hints.min_height = std::min(minimum.height, size.height);
  gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
}

// The frame's reach beyond the contents, from the frame's rectangle on the
// screen; none without a window manager.
FrameExtents frame_extents(GdkWindow* shown) {
  GdkRectangle frame{};
  gdk_window_get_frame_extents(shown, &frame);
  int x = 0;
  int y = 0;
  gdk_window_get_origin(shown, &x, &y);
  const int right = x + gdk_window_get_width(shown);
  const int bottom = y + gdk_window_get_height(shown);
  return {.left = x - frame.x,
          .right = frame.x + frame.width - right,
          .top = y - frame.y,
          .bottom = frame.y + frame.height - bottom};
}

bool keeps_its_place(GdkWindow* shown) {
  constexpr auto kPlacedByManager = GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN;
  return (gdk_window_get_state(shown) & kPlacedByManager) != 0;
}

void fit_frame(GtkWindow* window, ScreenSize minimum) {
  GdkWindow* shown = gtk_widget_get_window(GTK_WIDGET(window));
  if (shown == nullptr)
    return;
  // The position is the frame's top-left corner, the size the contents'.
  ScreenRect current;
  gtk_window_get_position(window, &current.x, &current.y);
  gtk_window_get_size(window, &current.width, &current.height);
  const ScreenRect fitted =
      fit_to_work_areas(current, monitor_work_areas(), minimum, frame_extents(shown));
  limit_minimum_size(window, {fitted.width, fitted.height}, minimum);
  if (fitted == current || keeps_its_place(shown))
    return;
  gtk_window_resize(window, fitted.width, fitted.height);
  gtk_window_move(window, fitted.x, fitted.y);
}

gboolean on_first_map(GtkWidget* widget, GdkEvent*, gpointer data) {
  // Disconnecting frees `data`, so the minimum is read first.
  const ScreenSize minimum = *static_cast<ScreenSize*>(data);
  g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(&on_first_map), data);
  fit_frame(GTK_WINDOW(widget), minimum);
  return FALSE;
}

}  // namespace

std::vector<ScreenRect> monitor_work_areas() {
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* primary = gdk_display_get_primary_monitor(display);
  std::vector<ScreenRect> areas;
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    GdkRectangle area{};
    gdk_monitor_get_workarea(monitor, &area);
    areas.push_back({area.x, area.y, area.width, area.height});
    if (monitor == primary)
      std::swap(areas.front(), areas.back());
  }
  return areas;
}

void set_opening_size(GtkWindow* window, ScreenSize size, ScreenSize minimum) {
  limit_minimum_size(window, size, minimum);
  gtk_window_set_default_size(window, size.width, size.height);
}

void fit_frame_once_shown(GtkWindow* window, ScreenSize minimum) {
  g_signal_connect_data(
      window, "map-event", G_CALLBACK(on_first_map), new ScreenSize(minimum),
      [](gpointer data, GClosure*) { delete static_cast<ScreenSize*>(data); }, GConnectFlags{});
}

}  // namespace marrowin
