// What `marrowin serve` answers, request by request, for one run: the page's
// files, the bridge calls and the event stream, each checked against the
// run's loopback site and token. Calls run through the dispatcher and answer
// whenever they are done, on whichever thread runs them; until then the
// session counts them, so that serve's stop can wait for their answers.
//
//   ServeSession session(dispatcher, platform, events, site, token);
//   server.run([&](IncomingRequest request, Responder responder) {
//     session.answer(request, responder);
//   });
//   ...
//   session.stop_taking_calls([&] { server.stop(); });  // on a stop signal
#pragma once

#include <functional>
#include <string>

#include "apps/desktop/src/bridge/bridge.h"
#include "apps/desktop/src/front_doors/serve/calls_in_flight.h"
#include "apps/desktop/src/front_doors/serve/event_stream.h"
#include "apps/desktop/src/front_doors/serve/request_gate.h"
#include "apps/desktop/src/front_doors/serve/request_guard.h"
#include "core/run/thread_pool.h"

namespace marrowin {

class ServeSession {
 public:
  ServeSession(Dispatcher& dispatcher, ShellPlatform& platform, EventBroadcaster& events,
               LoopbackSite site, std::string token);
  // Waits for the calls taken in, since their answers use the session.
  ~ServeSession();
  ServeSession(const ServeSession&) = delete;
  ServeSession& operator=(const ServeSession&) = delete;

  void answer(const IncomingRequest& request, const Responder& responder);

  // From now on a bridge call is answered at once, 503, and not run; `then`
  // runs once every call taken before has answered: at once, or on the
  // thread of the last answer.
  void stop_taking_calls(std::function<void()> then);

  // Takes no call from now on and waits until every call taken in has
  // answered: after a stop that ended them, or after serving failed.
  void wait_for_calls();

 private:
  void invoke(const IncomingRequest& request, const Responder& responder);
  void start(BridgeCall call, Reply reply, const Responder& responder);
  OutgoingResponse stream_events(const IncomingRequest& request);
  OutgoingResponse serve_page(const IncomingRequest& request);

  Bridge bridge_;
  CallsInFlight calls_;
  EventBroadcaster& events_;
  LoopbackSite site_;
  std::string token_;
  // Last, so that its thread, which uses the members above, is joined
  // first.
  ThreadPool main_thread_calls_{1};
};

}  // namespace marrowin
