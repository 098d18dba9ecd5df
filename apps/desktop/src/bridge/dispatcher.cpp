#include "apps/desktop/src/bridge/dispatcher.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <exception>

#include "apps/desktop/src/lib/app_state.h"
#include "core/json/unexpected.h"
#include "core/json/value.h"

namespace marrowin {
namespace {

// What is being thrown, for the log; called inside a catch block.
std::string current_exception_text() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an object that is not an exception";
  }
}

// Runs the command's handler; an exception becomes a logged error answer,
// never a thrown one, since nothing above this on any thread could answer
// the call instead.
CommandAnswer run_guarded(const Command& command, CommandContext& context, const JsonValue& args) {
  try {
    return command.handler(command, context, args);
  } catch (...) {
    spdlog::error("command {} threw: {}", command.name, current_exception_text());
  }
  return Err{unexpected_failure_message(command.name)};
}

}  // namespace

Dispatcher::Dispatcher(std::span<const Command> commands, CommandContext context)
    : commands_(commands),
      context_(context),
      quick_tasks_(context.state.threads.commands),
      waiting_tasks_(context.state.threads.waiting),
      ai_tasks_(context.state.threads.ai) {}

TaskGroup& Dispatcher::tasks_for(RunsOn pool) {
  switch (pool) {
    case RunsOn::WaitingPool:
      return waiting_tasks_;
    case RunsOn::AiPool:
      return ai_tasks_;
    case RunsOn::MainThread:
    case RunsOn::TaskPool:
      break;
  }
  return quick_tasks_;
}

const Command* Dispatcher::find(std::string_view name) const {
  const auto found = std::ranges::find(commands_, name, &Command::name);
  return found == commands_.end() ? nullptr : &*found;
}

bool Dispatcher::runs_on_main_thread(std::string_view name) const {
  const Command* command = find(name);
  return command && command->runs_on == RunsOn::MainThread;
}

bool Dispatcher::dispatch(std::string_view name, JsonValue args, Reply reply) {
  const Command* command = find(name);
  if (!command)
    return false;
  if (command->runs_on == RunsOn::MainThread) {
    reply(run_guarded(*command, context_, args));
    return true;
  }
  TaskGroup& tasks = tasks_for(command->runs_on);
  tasks.post([this, command, args = std::move(args), reply = std::move(reply)] {
    CommandAnswer answer = run_guarded(*command, context_, args);
    try {
      reply(std::move(answer));
    } catch (...) {
      spdlog::error("the answer to command {} was not delivered: {}", command->name,
                    current_exception_text());
    }
  });
  return true;
}

std::string command_not_found_message(std::string_view name) {
  return "Command " + value_excerpt(name) + " not found";
}

std::string unexpected_failure_message(std::string_view name) {
  return "Something went wrong running " + std::string(name) + ". The details are in marrowin.log.";
}

}  // namespace marrowin
