#include "apps/desktop/src/front_doors/serve/serve_mode.h"

#include <spdlog/spdlog.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "apps/desktop/src/bridge/bridge.h"
#include "apps/desktop/src/bridge/command_table.h"
#include "apps/desktop/src/followup_cmds/followup_reminder.h"
#include "apps/desktop/src/front_doors/serve/calls_in_flight.h"
#include "apps/desktop/src/front_doors/serve/event_stream.h"
#include "apps/desktop/src/front_doors/serve/gated_server.h"
#include "apps/desktop/src/front_doors/serve/request_guard.h"
#include "apps/desktop/src/front_doors/serve/session_token.h"
#include "apps/desktop/src/lib/startup.h"
#include "apps/desktop/src/lib/stop_signals.h"
#include "apps/desktop/src/page/page_assets.h"
#include "core/run/thread_pool.h"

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

// An answer with the fields every answer carries: the browser neither
// guesses its type, nor names the page to others, nor keeps it, nor shows
// it in a frame.
OutgoingResponse base_answer(int status) {
  OutgoingResponse response{.status = status};
  response.set_header("X-Content-Type-Options", "nosniff");
  response.set_header("Referrer-Policy", "no-referrer");
  response.set_header("Cache-Control", "no-store");
  response.set_header("X-Frame-Options", "DENY");
  return response;
}

OutgoingResponse text_answer(int status, std::string_view text) {
  OutgoingResponse response = base_answer(status);
  response.set_header("Content-Type", "text/plain; charset=utf-8");
  response.body = text;
  return response;
}

OutgoingResponse json_answer(int status, std::string envelope) {
  OutgoingResponse response = base_answer(status);
  response.set_header("Content-Type", "application/json");
  response.body = std::move(envelope);
  return response;
}

OutgoingResponse refused(Refusal refusal) {
  return text_answer(403, refusal_text(refusal));
}

std::unique_ptr<Opener> serve_opener() {
  if (const char* log = std::getenv("MARROWIN_TEST_OPEN_LOG"); log && *log) {
    return make_recording_opener(log);
  }
  return make_system_opener();
}

class ServeSession {
 public:
  ServeSession(Dispatcher& dispatcher, ShellPlatform& platform, EventBroadcaster& events,
               LoopbackSite site, std::string token)
      : bridge_(dispatcher, platform), events_(events), site_(site), token_(std::move(token)) {}

  // Runs `then` once every call taken so far, and any taken meanwhile, has
  // answered.
  void when_calls_answered(std::function<void()> then) { calls_.when_none(std::move(then)); }

  void answer(const IncomingRequest& request, const Responder& responder) {
    const std::string_view path = request.path();
    if (request.method == "POST" && path == "/bridge/invoke")
      return invoke(request, responder);
    if (request.method == "GET" && path == "/bridge/events")
      return responder.answer(stream_events(request));
    if (request.method == "GET" || request.method == "HEAD")
      return responder.answer(serve_page(request));
    responder.answer(text_answer(404, "Not Found"));
  }

 private:
  void invoke(const IncomingRequest& request, const Responder& responder) {
    if (auto refusal = check_request(facts_of(request), site_, token_); refusal != Refusal::None) {
      return responder.answer(refused(refusal));
    }
    auto call = read_bridge_call(request.body);
    if (!call)
      return responder.answer(json_answer(400, answer_envelope(Err{call.error()})));
    calls_.enter();
    Reply reply = [this, responder](CommandAnswer answer) {
      responder.answer(json_answer(200, answer_envelope(answer)));
      calls_.leave();
    };
    // A call that throws before it has answered is over all the same, or
    // the stop, which waits for the calls in flight, would wait forever.
    // The server answers it.
    try {
      start(std::move(*call), std::move(reply), responder);
    } catch (...) {
      calls_.leave();
      throw;
    }
  }

  void start(BridgeCall call, Reply reply, const Responder& responder) {
    if (!bridge_.runs_on_main_thread(call.command))
      return bridge_.invoke(std::move(call), reply);
    // The window runs the small commands and the shell operations one at a
    // time on its main thread. Here they take turns on a thread of their
    // own rather than on the workers: one that waits, say on the keychain's
    // D-Bus service, then holds up only the calls of its kind behind it,
    // never the page's files or the other calls.
    main_thread_calls_.post(
        [this, call = std::move(call), reply = std::move(reply), responder]() mutable {
          // A task of the pool must not throw; only running out of memory
          // could make this one, since the dispatcher catches what commands
          // throw, and these answer before they return.
          try {
            bridge_.invoke(std::move(call), reply);
          } catch (...) {
            spdlog::error("answering a call that runs on the main thread threw");
            responder.answer(failure_answer());
            calls_.leave();
          }
        });
  }

  OutgoingResponse stream_events(const IncomingRequest& request) {
    if (auto refusal = check_request(facts_of(request), site_, token_); refusal != Refusal::None)
      return refused(refusal);
    OutgoingResponse response = base_answer(200);
    response.set_header("Content-Type", "text/event-stream");
    response.stream = events_.subscribe();
    return response;
  }

  // The page's files hold nothing of the user's, and a browser asks for
  // them without the token when it loads or reloads the page; they need
  // only the server's own host and origin. An address that brings a token
  // must bring this run's, so that the address of an earlier run says so.
  OutgoingResponse serve_page(const IncomingRequest& request) {
    if (auto refusal = check_host_and_origin(facts_of(request), site_); refusal != Refusal::None)
      return refused(refusal);
    if (const auto given = request.query_value("token"); given && !same_token(*given, token_))
      return refused(Refusal::MissingToken);
    const auto coding =
        accepts_content_coding(request, "br") ? ContentCoding::Brotli : ContentCoding::Identity;
    auto page = page_response(request.path(), site_.origin(), coding);
    if (!page)
      return text_answer(500, page.error());
    OutgoingResponse response = base_answer(200);
    response.set_header("Content-Type", std::string(page->media_type));
    response.set_header("Vary", "Accept-Encoding");
    if (page->coding == ContentCoding::Brotli)
      response.set_header("Content-Encoding", "br");
    if (page->content_security_policy)
      response.set_header("Content-Security-Policy", std::move(*page->content_security_policy));
    response.lasting_body = page->body;
    return response;
  }

  Bridge bridge_;
  CallsInFlight calls_;
  EventBroadcaster& events_;
  LoopbackSite site_;
  std::string token_;
  // Last, so that its thread, which uses the members above, is joined
  // first.
  ThreadPool main_thread_calls_{1};
};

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

  // Stopping asks whatever runs to stop: commands waiting on the network or
  // the typesetting worker end within about a second, event streams at
  // once. The server closes once every call has answered, so that a call
  // the stop ended says so. The server's stop holds even before it runs, so
  // a signal that came during start-up counts too. Last, so that its thread
  // is joined before anything it touches goes.
  auto signal_waiter = StopSignalWaiter::start([&](int) {
    state.stop.request_stop();
    events.close();
    session.when_calls_answered([&server] { server.stop(); });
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
  // out joins it: the commands, then the reminder, then the threads.
  state.stop.request_stop();
  events.close();
  if (!served)
    return fail("Serving stopped: " + served.error());
  spdlog::info("stopped");
  return 0;
}

}  // namespace

int run_serve_mode(std::span<const std::string_view> args) {
  // Before the server and the commands start their threads, which inherit
  // the mask: the signals then stop the program only the orderly way.
  block_stop_signals();
  return serve(args);
}

}  // namespace marrowin
