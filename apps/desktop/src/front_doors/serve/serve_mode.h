// `marrowin serve [--port N]`: the page and its bridge for a browser, over
// plain HTTP on 127.0.0.1 only. The run's secret token travels once in the
// printed address; the page keeps it and sends it in the Authorization field
// of every bridge call and of its event stream. Connections wait for their
// whole request, and event streams stay open, without a thread each, so
// slow, idle or listening ones cannot starve the rest. Stops on SIGINT,
// SIGTERM or SIGHUP (lib/stop_signals.h), once every call in flight has
// answered; a call that arrives meanwhile is answered 503 and not run.
#pragma once

#include <span>
#include <string_view>

namespace marrowin {

int run_serve_mode(std::span<const std::string_view> args);

}  // namespace marrowin
