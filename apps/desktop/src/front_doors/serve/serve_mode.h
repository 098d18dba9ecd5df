// `marrowin serve [--port N]`: the page and its bridge for a browser, over
// plain HTTP on 127.0.0.1 only. The run's secret token travels once in the
// printed address; the first page load turns it into an HttpOnly,
// SameSite=Strict cookie, which every later request must carry. Events reach
// the page as server-sent events. Connections wait for their whole request
// without a thread each, so slow or idle ones cannot starve the rest. Stops
// on SIGINT or SIGTERM.
//
// The server lives in a module that only this mode loads
// (loopback_server.cpp), so the other front doors map neither cpp-httplib
// nor the TLS and compression libraries it brings. The module calls back
// into the program.
#pragma once

#include <span>
#include <string_view>

namespace marrowin {

int run_serve_mode(std::span<const std::string_view> args);

// The server's module and its entry point, which serves until a signal
// stops it and answers the exit status.
inline constexpr std::string_view kServeModule = "marrowin_serve.so";
inline constexpr const char* kServeEntry = "marrowin_serve_main";

}  // namespace marrowin
