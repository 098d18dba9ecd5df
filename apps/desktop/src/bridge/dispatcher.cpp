#include "apps/desktop/src/bridge/dispatcher.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <optional>
#include <string>

#include "apps/desktop/src/lib/app_state.h"
#include "core/db/engine_errors.h"
#include "core/db/pool.h"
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

// A read of the file as it stands that met another process's write is run
// again, as a read of a locked file waits for the lock, for about as long.
// A command that waits on the AI provider is not: each run costs the user.
constexpr auto kReadAgainFor = std::chrono::seconds{2};

bool may_run_again(const Command& command) {
  return command.runs_on != RunsOn::AiPool;
}

// Whether the answer may rest on two states of the file: a loan of the run
// read it as it stood while another process wrote it, or the engine found
// pages that do not fit together.
bool read_a_changing_file(const TornReadsSince& run, const CommandAnswer& answer,
                          const std::string& database) {
  return run.any() || (!answer && answer.error() == changed_while_read(database));
}

// Runs the command's handler; an exception becomes a logged error answer,
// never a thrown one, since nothing above this on any thread could answer
// the call instead. An answer made of a read that met another process's
// write, a result as much as a failure, is not given, since its rows may
// come from two states of the file: the command runs again, and where its
// reads keep meeting writes it says that the file changed while it was read.
CommandAnswer run_guarded(const Command& command, CommandContext& context, const JsonValue& args) {
  const std::string& database = context.state.db.path();
  std::optional<std::chrono::steady_clock::time_point> give_up;
  try {
    for (;;) {
      const TornReadsSince run;
      CommandAnswer answer = command.handler(command, context, args);
      if (!read_a_changing_file(run, answer, database))
        return answer;
      const auto now = std::chrono::steady_clock::now();
      if (!give_up)
        give_up = now + kReadAgainFor;
      if (!may_run_again(command) || now >= *give_up) {
        spdlog::info("command {} read the database as it stood while another process wrote it",
                     command.name);
        return Err{changed_while_read(database)};
      }
    }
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
