#include "apps/desktop/src/front_doors/window/window_mode.h"

#include <spdlog/spdlog.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include "apps/desktop/src/bridge/bridge.h"
#include "apps/desktop/src/bridge/command_table.h"
#include "apps/desktop/src/followup_cmds/followup_reminder.h"
#include "apps/desktop/src/front_doors/window/window_host.h"
#include "apps/desktop/src/lib/app_configuration.h"
#include "apps/desktop/src/lib/startup.h"
#include "apps/desktop/src/lib/stop_signals.h"
#include "core/base/program_files.h"
#include "core/json/writer.h"

namespace marrowin {
namespace {

// Prints "error while running Marrowin: {cause}" and answers the exit status
// of the program's internal errors.
int report_run_failure(std::string_view cause) {
  std::fprintf(stderr, "error while running %.*s: %.*s\n",
               static_cast<int>(kAppIdentity.product_name.size()), kAppIdentity.product_name.data(),
               static_cast<int>(cause.size()), cause.data());
  return 101;
}

// Hands every event to the page's command client.
class PageEvents final : public EventSink {
 public:
  explicit PageEvents(WindowPage& page) : page_(page) {}

  void emit(std::string_view event, std::string payload_json) override {
    std::string script = "window.__marrowinEvent&&window.__marrowinEvent(";
    append_json_string(script, event);
    script += ',';
    script += payload_json;
    script += ')';
    page_.run_script(std::move(script));
  }

 private:
  WindowPage& page_;
};

// The commands joined to the window. The dispatcher comes after what its
// commands may reach, so that it goes first: it waits for the commands it
// started while all of that is still there.
struct WindowCommands {
  WindowCommands(AppState& state, WindowPage& page, FileDialogs& dialogs, WindowControls& controls)
      : events(page),
        opener(make_system_opener()),
        notifier(make_desktop_notifier()),
        platform{*opener, dialogs, *notifier, &controls},
        dispatcher(command_table(), CommandContext{state, events}),
        bridge(dispatcher, platform) {}

  PageEvents events;
  std::unique_ptr<Opener> opener;
  std::unique_ptr<Notifier> notifier;
  ShellPlatform platform;
  Dispatcher dispatcher;
  Bridge bridge;
};

class ProgramWindowHost final : public WindowHost {
 public:
  Result<void, std::string> start() override {
    auto app = start_app(LogEcho::Stderr);
    if (!app) {
      // Nothing runs that a stop would have to wait for: a stop signal
      // during the failure's dialog ends the program at once.
      unblock_stop_signals();
      return Err{app.release_error()};
    }
    app_ = std::move(*app);
    reminder_ = start_followup_reminder(*app_->state);
    return {};
  }

  void connect(WindowPage& page, FileDialogs& dialogs, WindowControls& controls,
               WindowCloser& closer) override {
    commands_.emplace(*app_->state, page, dialogs, controls);
    // A stop signal closes the window as its button does, and at once asks
    // what runs to stop: a command that holds the main thread (a keyring
    // look-up that hangs) then lets go of it, so that the window can close.
    // A signal that came earlier counts too.
    auto waiter = StopSignalWaiter::start([&closer, stop = app_->state->stop](int) mutable {
      closer.close();
      stop.request_stop();
    });
    if (!waiter) {
      spdlog::error("{}", waiter.error());
      return;
    }
    signal_waiter_ = std::move(*waiter);
  }

  void call(std::string_view call_json, std::function<void(std::string)> answer) override {
    auto call = read_bridge_call(call_json);
    auto reply = [this, command = call ? call->command : std::string(),
                  answer = std::move(answer)](const CommandAnswer& result) {
      if (!first_answer_logged_.exchange(true)) {
        spdlog::info("the page's first call ({}) {}", command, result ? "succeeded" : "failed");
      }
      answer(answer_envelope(result));
    };
    if (!call)
      return reply(Err{call.release_error()});
    commands_->bridge.invoke(std::move(*call), reply);
  }

  Result<PageResponse, std::string> page_file(std::string_view path,
                                              std::string_view origin) override {
    return page_response(path, origin);
  }

  std::optional<WindowState> saved_state() override {
    return load_window_state(window_state_file());
  }

  void keep_state(const WindowState& state) override {
    if (auto saved = save_window_state(window_state_file(), state); !saved)
      spdlog::warn("couldn't keep the window state: {}", saved.error());
  }

  std::filesystem::path program_files() override { return program_files_directory(); }

  // Whatever still runs is asked to stop before the way out waits for it:
  // the commands, then the reminder, then the threads.
  void finish() override {
    app_->state->stop.request_stop();
    commands_.reset();
    reminder_.reset();
    app_.reset();
    // Last, so that a second signal while the way out waits ends the
    // program at once.
    signal_waiter_.reset();
  }

 private:
  std::optional<StartedApp> app_;
  std::unique_ptr<FollowUpReminder> reminder_;
  std::optional<WindowCommands> commands_;
  std::unique_ptr<StopSignalWaiter> signal_waiter_;
  std::atomic<bool> first_answer_logged_{false};
};

}  // namespace

int run_window_mode(int argc, char** argv) {
  // Before GTK starts its threads, which inherit the mask: the signals then
  // stop the program only the orderly way.
  block_stop_signals();
  auto window = load_module(kWindowModule);
  if (!window)
    return report_run_failure(window.error());
  ProgramWindowHost host;
  switch ((*window)->run(argc, argv, host)) {
    case WindowEnd::Closed:
      return 0;
    case WindowEnd::NoDisplay:
      return report_run_failure(
          "no display is available; use `marrowin serve` to use Marrowin in a browser");
    case WindowEnd::AppNotStarted:
      break;
  }
  return 1;
}

}  // namespace marrowin
