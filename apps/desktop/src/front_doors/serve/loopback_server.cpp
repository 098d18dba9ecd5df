// The loopback server of `marrowin serve` (serve_mode.h), with cpp-httplib:
// the module marrowin_serve.so.
#include <httplib.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <mutex>
#include <thread>

#include "apps/desktop/src/bridge/bridge.h"
#include "apps/desktop/src/bridge/command_table.h"
#include "apps/desktop/src/followup_cmds/followup_reminder.h"
#include "apps/desktop/src/front_doors/serve/event_stream.h"
#include "apps/desktop/src/front_doors/serve/gated_server.h"
#include "apps/desktop/src/front_doors/serve/page_assets.h"
#include "apps/desktop/src/front_doors/serve/request_guard.h"
#include "apps/desktop/src/front_doors/serve/serve_mode.h"
#include "apps/desktop/src/front_doors/serve/session_token.h"
#include "apps/desktop/src/front_doors/serve/stop_signals.h"
#include "apps/desktop/src/lib/startup.h"

namespace marrowin {
namespace {

constexpr std::string_view usage = "usage: marrowin serve [--port N]";
constexpr auto keep_alive_interval = std::chrono::seconds(15);
constexpr std::size_t max_call_bytes = std::size_t{16} * 1024 * 1024;
// Streams of events hold a thread each for as long as a page listens.
constexpr std::size_t server_threads = 32;

Result<int, std::string> read_port(std::span<const std::string_view> args) {
  if (args.empty())
    return 0;  // any free port
  if (args.size() != 2 || args[0] != "--port")
    return Err{std::string(usage)};
  int port = -1;
  const auto text = args[1];
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (error != std::errc{} || end != text.data() + text.size() || port < 1 || port > 65535) {
    return Err{"invalid port " + std::string(text) + ": expected a number from 1 to 65535"};
  }
  return port;
}

std::optional<std::string_view> header(const httplib::Request& request, const char* name) {
  if (!request.has_header(name))
    return std::nullopt;
  // The value lives in the request's header map for the request's lifetime.
  return std::string_view(request.headers.find(name)->second);
}

RequestFacts facts_of(const httplib::Request& request) {
  return RequestFacts{request.method, header(request, "Host"), header(request, "Origin"),
                      header(request, "Sec-Fetch-Site"), header(request, "Cookie")};
}

void refuse(httplib::Response& response, Refusal refusal) {
  response.status = 403;
  response.set_content(std::string(refusal_text(refusal)), "text/plain; charset=utf-8");
}

void set_common_headers(httplib::Response& response) {
  response.set_header("X-Content-Type-Options", "nosniff");
  response.set_header("Referrer-Policy", "no-referrer");
  response.set_header("Cache-Control", "no-store");
  response.set_header("X-Frame-Options", "DENY");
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

  void install(httplib::Server& server) {
    server.Post("/bridge/invoke", [this](const auto& req, auto& res) { invoke(req, res); });
    server.Get("/bridge/events", [this](const auto& req, auto& res) { stream_events(req, res); });
    server.Get(".*", [this](const auto& req, auto& res) { serve_page(req, res); });
  }

 private:
  void invoke(const httplib::Request& request, httplib::Response& response) {
    set_common_headers(response);
    if (auto refusal = check_request(facts_of(request), site_, token_); refusal != Refusal::None) {
      return refuse(response, refusal);
    }
    auto call = read_bridge_call(request.body);
    if (!call) {
      response.status = 400;
      return response.set_content(answer_envelope(Err{call.error()}), "application/json");
    }
    std::promise<CommandAnswer> answer;
    auto future = answer.get_future();
    {
      // The window runs the small commands one at a time on its main thread;
      // requests arrive here on many threads, so they take turns instead.
      // Pool commands only start under the lock and run outside it.
      std::lock_guard turn(dispatch_turn_);
      bridge_.invoke(std::move(*call),
                     [&answer](CommandAnswer a) { answer.set_value(std::move(a)); });
    }
    response.set_content(answer_envelope(future.get()), "application/json");
  }

  void stream_events(const httplib::Request& request, httplib::Response& response) {
    set_common_headers(response);
    if (auto refusal = check_request(facts_of(request), site_, token_); refusal != Refusal::None) {
      return refuse(response, refusal);
    }
    auto stream = events_.subscribe();
    response.set_chunked_content_provider(
        "text/event-stream",
        [stream](std::size_t, httplib::DataSink& sink) {
          auto frame = stream->next_frame(keep_alive_interval);
          if (!frame || !sink.is_writable())
            return false;
          return sink.write(frame->data(), frame->size());
        },
        [this, stream](bool) { events_.unsubscribe(stream); });
  }

  void serve_page(const httplib::Request& request, httplib::Response& response) {
    set_common_headers(response);
    const auto facts = facts_of(request);
    if (auto refusal = check_host_and_origin(facts, site_); refusal != Refusal::None) {
      return refuse(response, refusal);
    }
    // The printed address brings the token once; it becomes the cookie and
    // leaves the address bar at once.
    if (request.has_param("token")) {
      if (!same_token(request.get_param_value("token"), token_)) {
        return refuse(response, Refusal::MissingToken);
      }
      response.set_header(
          "Set-Cookie", site_.cookie_name() + "=" + token_ + "; HttpOnly; SameSite=Strict; Path=/");
      response.set_redirect("/", 303);
      return;
    }
    if (auto refusal = check_request(facts, site_, token_); refusal != Refusal::None) {
      return refuse(response, refusal);
    }
    auto page = page_response(request.path, site_.origin());
    if (!page) {
      response.status = 500;
      return response.set_content(page.error(), "text/plain; charset=utf-8");
    }
    if (page->content_security_policy) {
      response.set_header("Content-Security-Policy", *page->content_security_policy);
    }
    response.set_content(page->body, std::string(page->media_type));
  }

  Bridge bridge_;
  std::mutex dispatch_turn_;
  EventBroadcaster& events_;
  LoopbackSite site_;
  std::string token_;
};

// Ends listening once it has begun, or returns once it has ended: a stop
// that comes before httplib's loop runs would be lost.
void stop_listening(httplib::Server& server, const std::atomic<bool>& listening_ended) {
  while (!listening_ended) {
    if (server.is_running()) {
      server.stop();
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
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

  GatedServer server(GateLimits{.max_body_bytes = max_call_bytes}, server_threads);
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

  server.set_payload_max_length(max_call_bytes);
  const int bound = *port == 0 ? server.bind_to_any_port("127.0.0.1")
                               : (server.bind_to_port("127.0.0.1", *port) ? *port : -1);
  if (bound <= 0) {
    return fail("Couldn't listen on 127.0.0.1" +
                (*port ? ":" + std::to_string(*port) : std::string()));
  }

  const LoopbackSite site{bound};
  ServeSession session(dispatcher, platform, events, site, *token);
  session.install(server);

  // Stopping asks whatever runs to stop before the server waits for its
  // answers: commands waiting on the network end within about a second,
  // event streams at once. A signal that came during start-up counts too.
  // Last, so that its thread is joined before anything it touches goes.
  std::atomic<bool> listening_ended = false;
  auto signal_waiter = StopSignalWaiter::start([&] {
    spdlog::info("stopping on a signal");
    state.stop.request_stop();
    events.close();
    stop_listening(server, listening_ended);
  });
  if (!signal_waiter)
    return fail(signal_waiter.error());

  spdlog::info("serving on {}", site.origin());
  std::printf("Open Marrowin at %s/?token=%s\n", site.origin().c_str(), token->c_str());
  std::fflush(stdout);
  if (!state.stop.stop_requested())
    server.listen_after_bind();
  listening_ended = true;
  // However listening ended, what still runs is asked to stop before the
  // way out joins it: the commands, then the reminder, then the threads.
  state.stop.request_stop();
  events.close();
  spdlog::info("stopped");
  return 0;
}

}  // namespace
}  // namespace marrowin

extern "C" int marrowin_serve_main(std::span<const std::string_view> args) {
  return marrowin::serve(args);
}
