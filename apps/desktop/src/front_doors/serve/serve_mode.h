// `marrowin serve [--port N]`: the page and its bridge for a browser, over
// plain HTTP on 127.0.0.1 only. The run's secret token travels once in the
// printed address; the first page load turns it into an HttpOnly,
// SameSite=Strict cookie, which every later request must carry. Events reach
// the page as server-sent events. Connections wait for their whole request
// without a thread each, so slow or idle ones cannot starve the rest. Stops
// on SIGINT or SIGTERM.
#pragma once

#include <span>
#include <string_view>

namespace marrowin {

int run_serve_mode(std::span<const std::string_view> args);

}  // namespace marrowin
