// `marrowin call COMMAND [ARGS_JSON | -]`: runs one command through the same
// dispatcher as the window and exits; "-" reads the arguments' JSON from
// standard input. The result's JSON goes to stdout (exit
// 0), or the error sentence to stderr (exit 1); events during the command go
// to stderr as "event NAME PAYLOAD" lines. Nothing else is written to either:
// diagnostics go to the log file. An answer that cannot be written whole is
// a failure too. SIGINT, SIGTERM and SIGHUP stop the command as closing the
// window would (lib/stop_signals.h), and it answers as it ends.
#pragma once

#include <span>
#include <string_view>

namespace marrowin {

int run_call_mode(std::span<const std::string_view> args);

}  // namespace marrowin
