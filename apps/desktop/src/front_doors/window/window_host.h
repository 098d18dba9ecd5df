// What the window's module (main_window.cpp) and the program hand each other.
// The module holds GTK and WebKitGTK and nothing else: the application, the
// bridge, the page's files and the window's saved state stay in the program,
// which offers them through a WindowHost, and the module offers the page and
// the window's native pieces in return. Both are interfaces whose virtual
// calls need no symbol of either side, so the program exports nothing.
//
//   const WindowTable* window = TRY(load_module(kWindowModule));
//   switch (window->run(argc, argv, host)) { ... }
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "apps/desktop/src/front_doors/serve/page_assets.h"
#include "apps/desktop/src/front_doors/window/window_state.h"
#include "apps/desktop/src/platform/file_dialogs.h"
#include "apps/desktop/src/platform/window_controls.h"
#include "core/base/program_module.h"
#include "core/base/result.h"

namespace marrowin {

// The page in the window, as the module shows it.
class WindowPage {
 public:
  // Runs the script in the page on the GTK main thread, unless the view has
  // left the application's pages by then. Safe to call from any thread.
  virtual void run_script(std::string script) = 0;

 protected:
  ~WindowPage() = default;
};

// The window as the program may close it.
class WindowCloser {
 public:
  // Closes the window as its close button does, its state kept. Safe to
  // call from any thread.
  virtual void close() = 0;

 protected:
  ~WindowCloser() = default;
};

// The program's side of the window, called on the GTK main thread.
class WindowHost {
 public:
  // Starts the application: its log, data folder, database and reminder.
  // The error is the sentence the window shows before the program stops.
  virtual Result<void, std::string> start() = 0;
  // Joins the page and the window's pieces to the commands, once the window
  // exists; they must last until finish() has returned.
  virtual void connect(WindowPage& page, FileDialogs& dialogs, WindowControls& controls,
                       WindowCloser& closer) = 0;
  // One call of the page, its JSON as the page sent it. `answer` gets the
  // envelope exactly once, on any thread.
  virtual void call(std::string_view call_json, std::function<void(std::string)> answer) = 0;
  // The application's own file at `path`, for pages whose origin is `origin`.
  virtual Result<PageResponse, std::string> page_file(std::string_view path,
                                                      std::string_view origin) = 0;
  virtual std::optional<WindowState> saved_state() = 0;
  virtual void keep_state(const WindowState& state) = 0;
  // The program's files (program_files.h), where the window's icons are.
  virtual std::filesystem::path program_files() = 0;
  // Stops whatever runs and waits for it, once the event loop has ended: no
  // call reaches the page or the window's pieces afterwards.
  virtual void finish() = 0;

 protected:
  ~WindowHost() = default;
};

enum class WindowEnd {
  Closed,
  NoDisplay,      // GTK found no display
  AppNotStarted,  // start() failed; the module has shown why
};

struct WindowTable {
  // Runs the window until it closes.
  WindowEnd (*run)(int argc, char** argv, WindowHost& host);
};

inline constexpr ProgramModule<WindowTable> kWindowModule{"marrowin_window.so"};

}  // namespace marrowin
