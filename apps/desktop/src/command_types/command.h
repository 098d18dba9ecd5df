// What every command of the bridge shares: its context, its answer, and its
// row in the command table.
//
// A command body is a plain function that takes the context and its typed
// arguments and answers a result or the user's sentence:
//
//   Result<std::vector<JobSummary>, std::string> list_jobs(CommandContext& ctx, JobFilter filter);
//
// The table (command_table.cpp) names its argument keys once, and the adapter
// (command_adapter.h) reads them from the call's JSON object in that order.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/base/result.h"
#include "core/json/value.h"

namespace marrowin {

struct AppState;

// Where named events go: the page in window and serve mode, stderr lines in
// call mode. Safe to call from any thread.
class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void emit(std::string_view event, std::string payload_json) = 0;
};

struct CommandContext {
  AppState& state;
  EventSink& events;
};

// The success of a command that answers JSON null.
struct Done {};

// The JSON text of the result, or the sentence the user sees.
using CommandAnswer = Result<std::string, std::string>;

template <class T>
using CommandResult = Result<T, std::string>;

enum class RunsOn {
  MainThread,   // small commands answered at once inside the dispatcher
  TaskPool,     // quick commands: one task each on the worker pool
  WaitingPool,  // commands that wait on the network or the typesetting
                // worker: one task each on threads of their own (app_state.h)
};

struct Command;
using CommandHandler = CommandAnswer (*)(const Command&, CommandContext&, const JsonValue& args);

struct Command {
  std::string_view name;
  RunsOn runs_on;
  CommandHandler handler;
  // The camelCase argument keys, in the order they are read.
  std::array<std::string_view, 4> keys{};
};

}  // namespace marrowin
