// What the page may do to its own window: move it from a drag region, and
// maximise or restore it with a double press there. Nothing else of the
// window is reachable from the page.
#pragma once

namespace marrowin {

class WindowControls {
 public:
  virtual ~WindowControls() = default;
  virtual void start_dragging() = 0;
  virtual void toggle_maximize() = 0;
};

}  // namespace marrowin
