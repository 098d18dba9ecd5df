#include "apps/desktop/src/front_doors/serve/serve_session.h"

#include <spdlog/spdlog.h>

#include <utility>

#include "apps/desktop/src/front_doors/serve/gated_server.h"
#include "apps/desktop/src/front_doors/serve/session_token.h"
#include "apps/desktop/src/page/page_assets.h"

namespace marrowin {
namespace {

// What a call that arrives during the stop is told. The page shows it as
// it shows any command's error.
constexpr std::string_view kStopping = "Marrowin is stopping, so the call was not run.";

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

}  // namespace

ServeSession::ServeSession(Dispatcher& dispatcher, ShellPlatform& platform,
                           EventBroadcaster& events, LoopbackSite site, std::string token)
    : bridge_(dispatcher, platform), events_(events), site_(site), token_(std::move(token)) {}

ServeSession::~ServeSession() {
  wait_for_calls();
}

void ServeSession::stop_taking_calls(std::function<void()> then) {
  calls_.close(std::move(then));
}

void ServeSession::wait_for_calls() {
  calls_.close_and_wait();
}

void ServeSession::answer(const IncomingRequest& request, const Responder& responder) {
  const std::string_view path = request.path();
  if (request.method == "POST" && path == "/bridge/invoke")
    return invoke(request, responder);
  if (request.method == "GET" && path == "/bridge/events")
    return responder.answer(stream_events(request));
  if (request.method == "GET" || request.method == "HEAD")
    return responder.answer(serve_page(request));
  responder.answer(text_answer(404, "Not Found"));
}

void ServeSession::invoke(const IncomingRequest& request, const Responder& responder) {
  if (auto refusal = check_request(facts_of(request), site_, token_); refusal != Refusal::None) {
    return responder.answer(refused(refusal));
  }
  auto call = read_bridge_call(request.body);
  if (!call)
    return responder.answer(json_answer(400, answer_envelope(Err{call.error()})));
  if (!calls_.enter())
    return responder.answer(json_answer(503, answer_envelope(Err{std::string(kStopping)})));
  Reply reply = [this, responder](CommandAnswer answer) {
    const CallsInFlight::Leaving leaving(calls_);
    responder.answer(json_answer(200, answer_envelope(answer)));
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

void ServeSession::start(BridgeCall call, Reply reply, const Responder& responder) {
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
          const CallsInFlight::Leaving leaving(calls_);
          spdlog::error("answering a call that runs on the main thread threw");
          responder.answer(failure_answer());
        }
      });
}

OutgoingResponse ServeSession::stream_events(const IncomingRequest& request) {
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
OutgoingResponse ServeSession::serve_page(const IncomingRequest& request) {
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

}  // namespace marrowin
