#include "apps/desktop/src/front_doors/serve/serve_mode.h"

#include <spdlog/spdlog.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "apps/desktop/src/bridge/command_table.h"
#include "apps/desktop/src/followup_cmds/followup_reminder.h"
#include "apps/desktop/src/front_doors/serve/event_stream.h"
#include "apps/desktop/src/front_doors/serve/gated_server.h"
#include "apps/desktop/src/front_doors/serve/serve_session.h"
#include "apps/desktop/src/front_doors/serve/session_token.h"
#include "apps/desktop/src/lib/startup.h"
#include "apps/desktop/src/lib/stop_signals.h"

namespace marrowin {
namespace {

constexpr std::string_view kUsage = "usage: marrowin serve [--port N]";
constexpr std::size_t kMaxCallBytes = std::size_t{16} * 1024 * 1024;
// Workers only read requests and start their answers: a command that runs
// on the command pool answers from there, and no connection or event
// stream holds a worker.
constexpr std::size_t kServerWorkers = 8;

Result<int, std::string> read_port(std::span<const std::string_view> args) {
  if (args.empty())
    return 0;  // any free port
  if (args.size() != 2 || args[0] != "--port")
    return Err{std::string(kUsage)};
  int port = -1;
  const auto text = args[1];
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (error != std::errc{} || end != text.data() + text.size() || port < 1 || port > 65535) {
    return Err{"invalid port " + std::string(text) + ": expected a number from 1 to 65535"};
  }
  return port;
}

std::unique_ptr<Opener> serve_opener() {
  if (const char* log = std::getenv("MARROWIN_TEST_OPEN_LOG"); log && *log) {
    return make_recording_opener(log);
  }
  return make_system_opener();
}

int fail(const std::string& sentence) {
  std::fprintf(stderr, "%s\n", sentence.c_str());
  return 1;
}

int serve(std::span<const std::string_view> args) {
  auto port = read_port(args);
  if (!port)
    return fail(port.error());
  auto token = new_session_token();
  if (!token)
    return fail(token.error());

  GatedServer server(GateLimits{.request = {.max_body_bytes = kMaxCallBytes}}, kServerWorkers);
  EventBroadcaster events;
  auto app = start_app(LogEcho::Stderr);
  if (!app)
    return fail(app.error());
  AppState& state = *app->state;

  const auto reminder = start_followup_reminder(state);
  Dispatcher dispatcher(command_table(), CommandContext{state, events});
  auto opener = serve_opener();
  auto dialogs = make_scripted_file_dialogs();
  auto notifier = make_desktop_notifier();
  ShellPlatform platform{*opener, *dialogs, *notifier, nullptr};

  const auto bound = server.listen(*port, *token);
  if (!bound) {
    spdlog::error("listening failed: {}", bound.error());
    return fail("Couldn't listen on 127.0.0.1" +
                (*port ? ":" + std::to_string(*port) : std::string()));
  }

  const LoopbackSite site{*bound};
  ServeSession session(dispatcher, platform, events, site, *token);

  // Stopping first refuses new calls, so that pages calling without pause
  // cannot keep it open, then asks whatever runs to stop: commands waiting
  // on the network or the typesetting worker end within about a second,
  // event streams at once. The server closes once every call taken in has
  // answered, so that a call the stop ended says so. The server's stop
  // holds even before it runs, so a signal that came during start-up counts
  // too. Last, so that its thread is joined before anything it touches
  // goes.
  auto signal_waiter = StopSignalWaiter::start([&](int) {
    session.stop_taking_calls([&server] { server.stop(); });
    state.stop.request_stop();
    events.close();
  });
  if (!signal_waiter)
    return fail(signal_waiter.error());

  spdlog::info("serving on {}", site.origin());
  std::printf("Open Marrowin at %s/?token=%s\n", site.origin().c_str(), token->c_str());
  std::fflush(stdout);
  const auto served = server.run([&session](IncomingRequest request, Responder responder) {
    session.answer(request, responder);
  });
  // However serving ended, what still runs is asked to stop before the way
  // out joins it: the calls taken in, then the reminder, then the threads.
  // The calls are waited for here, while the signal waiter still watches,
  // so that a second signal ends serve at once should one of them hang;
  // a failure is told before that wait.
  state.stop.request_stop();
  events.close();
  const int outcome = served ? 0 : fail("Serving stopped: " + served.error());
  session.wait_for_calls();
  if (outcome == 0)
    spdlog::info("stopped");
  return outcome;
}

}  // namespace

int run_serve_mode(std::span<const std::string_view> args) {
  // Before the server and the commands start their threads, which inherit
  // the mask: the signals then stop the program only the orderly way.
  block_stop_signals();
  return serve(args);
}

}  // namespace marrowin
