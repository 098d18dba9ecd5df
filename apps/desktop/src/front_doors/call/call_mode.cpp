#include "apps/desktop/src/front_doors/call/call_mode.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <future>
#include <mutex>

#include "apps/desktop/src/bridge/bridge.h"
#include "apps/desktop/src/bridge/command_table.h"
#include "apps/desktop/src/bridge/dispatcher.h"
#include "apps/desktop/src/lib/startup.h"
#include "apps/desktop/src/lib/stop_signals.h"
#include "core/json/parse.h"

namespace marrowin {
namespace {

class StderrEvents final : public EventSink {
 public:
  void emit(std::string_view event, std::string payload_json) override {
    std::lock_guard lock(mutex_);
    std::fprintf(stderr, "event %.*s %s\n", static_cast<int>(event.size()), event.data(),
                 payload_json.c_str());
    std::fflush(stderr);
  }

 private:
  std::mutex mutex_;
};

int fail(const std::string& sentence) {
  std::fprintf(stderr, "%s\n", sentence.c_str());
  return 1;
}

// More than any command's arguments, a resume document included.
constexpr std::size_t kMaxStdinBytes = std::size_t{64} << 20;

// All of standard input, up to the cap.
Result<std::string, std::string> read_stdin() {
  std::string text;
  char chunk[65536];
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0)
      return Err{std::string("reading standard input: ") + std::strerror(errno)};
    if (got == 0)
      return text;
    if (text.size() + static_cast<std::size_t>(got) > kMaxStdinBytes)
      return Err{std::string("standard input holds more than 64 MiB")};
    text.append(chunk, static_cast<std::size_t>(got));
  }
}

// The arguments' JSON text: the word after the command, "{}" without one, or
// standard input for "-", since the system caps one word at 128 KiB.
Result<std::string, std::string> arguments_text(std::span<const std::string_view> args) {
  if (args.size() < 2)
    return std::string("{}");
  if (args[1] == "-")
    return read_stdin();
  return std::string(args[1]);
}

// The answer and its line feed, whole, on standard output. A script reads
// an empty or cut answer with status 0 as a command that answered that, so
// a failed or short write (a full disk, /dev/full, a closed output) is the
// sentence why.
Result<void, std::string> write_answer(std::string_view json) {
  std::string line(json);
  line += '\n';
  std::string_view left = line;
  while (!left.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, left.data(), left.size());
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0) {
      return Err{std::string("Couldn't write the answer to standard output: ") +
                 std::strerror(written < 0 ? errno : EIO)};
    }
    left.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

}  // namespace

int run_call_mode(std::span<const std::string_view> args) {
  // A reader that went away (`marrowin call list_jobs | true`) would end the
  // program by SIGPIPE at its first write, with nothing said; ignored, the
  // write fails with EPIPE and the answer's failure is told like any other.
  std::signal(SIGPIPE, SIG_IGN);
  if (args.empty() || args.size() > 2)
    return fail("usage: marrowin call COMMAND [ARGS_JSON | -]");
  const std::string_view name = args[0];
  const auto text = arguments_text(args);
  if (!text)
    return fail("invalid arguments JSON: " + text.error());
  auto arguments = parse_json(*text);
  if (!arguments)
    return fail(unreadable_json_sentence(arguments.error(), "invalid arguments JSON: "));
  if (!arguments->is_object())
    return fail("invalid arguments JSON: expected an object");

  // After the arguments, which may wait on standard input, where Ctrl+C
  // should still end the program at once; before start-up starts threads.
  block_stop_signals();
  auto app = start_app(LogEcho::None);
  if (!app)
    return fail(app.error());
  AppState& state = *app->state;

  StderrEvents events;
  Dispatcher dispatcher(command_table(), CommandContext{state, events});
  // A stop signal (a timer's stop, Ctrl+C) ends the command the way closing
  // the window does: a scan keeps the boards it finished and says so.
  auto signal_waiter = StopSignalWaiter::start([&state](int) { state.stop.request_stop(); });
  if (!signal_waiter)
    return fail(signal_waiter.error());
  std::promise<CommandAnswer> answer;
  auto future = answer.get_future();
  const bool handled = dispatcher.dispatch(
      name, std::move(*arguments), [&](CommandAnswer a) { answer.set_value(std::move(a)); });
  if (!handled)
    return fail(command_not_found_message(name));
  CommandAnswer result = future.get();
  if (!result)
    return fail(result.error());
  if (auto written = write_answer(*result); !written)
    return fail(written.error());
  return 0;
}

}  // namespace marrowin
