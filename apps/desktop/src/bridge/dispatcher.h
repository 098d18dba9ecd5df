// Routes a command call by name to its body.
//
// Main-thread commands run inside dispatch() before it returns; every other
// command becomes one task on the state's pool for its kind (quick, waiting
// or AI) and answers when it completes, so answers arrive in completion
// order. A name that is no command is not handled: the caller answers
// "Command {name} not found".
//
// Nothing a command throws escapes the dispatcher: the exception is logged
// and the call answered with a sentence (unexpected_failure_message), on
// whichever thread the command ran. Destroying the dispatcher waits for the
// tasks it started, which use its reply channels; a front door that closes
// requests the state's stop first, so that those waiting on the network end
// within about a second.
//
// A command whose read of a file it may only read met another process's
// write runs again for a moment, then says that the file changed while it
// was read; one that waits on the AI provider says so at once.
//
//   Dispatcher dispatcher(command_table(), context);
//   dispatcher.dispatch("list_jobs", args, [](CommandAnswer answer) { ... });
#pragma once

#include <functional>
#include <span>
#include <string>

#include "apps/desktop/src/command_types/command.h"
#include "core/run/task_group.h"

namespace marrowin {

using Reply = std::function<void(CommandAnswer)>;

class Dispatcher {
 public:
  Dispatcher(std::span<const Command> commands, CommandContext context);

  // Answers through `reply` exactly once when it returns true.
  bool dispatch(std::string_view name, JsonValue args, Reply reply);

  // Whether `name` is a command that dispatch() runs before it returns.
  bool runs_on_main_thread(std::string_view name) const;

 private:
  const Command* find(std::string_view name) const;
  TaskGroup& tasks_for(RunsOn pool);

  std::span<const Command> commands_;
  CommandContext context_;
  TaskGroup quick_tasks_;
  TaskGroup waiting_tasks_;
  TaskGroup ai_tasks_;
};

std::string command_not_found_message(std::string_view name);

// The answer to a command that threw: "Something went wrong running
// {name}. The details are in marrowin.log."
std::string unexpected_failure_message(std::string_view name);

}  // namespace marrowin
