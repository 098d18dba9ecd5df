// What every command shares, whichever module declares it: its context, its
// answer with the user's sentence as its error, and its row in the command
// table. Of the application it names only the state, declared, so that the
// command modules and the bridge above them all build on it.
//
// A command body is a plain function that takes the context and its typed
// arguments and answers a result or the user's sentence:
//
//   Result<std::vector<JobSummary>, std::string> list_jobs(CommandContext& ctx, JobFilter filter);
//
// Each command's row names its argument keys once, and the adapter
// (command_adapter.h) reads them from the call's JSON object in that order.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/base/result.h"
#include "core/json/value_fwd.h"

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
                // worker: one task each on threads of their own (app_threads.h)
  AiPool,       // commands that wait on the AI provider: the same, on a pool
                // of their own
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
