// Routes a command call by name to its body.
//
// Main-thread commands run inside dispatch() before it returns; every other
// command becomes one task on the worker pool and answers when it completes,
// so answers arrive in completion order. A name that is no command is not
// handled: the caller answers "Command {name} not found".
//
//   Dispatcher dispatcher(command_table(), context, worker_threads);
//   dispatcher.dispatch("list_jobs", args, [](CommandAnswer answer) { ... });
#pragma once

#include <asio/thread_pool.hpp>
#include <functional>
#include <span>
#include <string>

#include "apps/desktop/src/bridge/command.h"

namespace marrowin {

using Reply = std::function<void(CommandAnswer)>;

class Dispatcher {
 public:
  Dispatcher(std::span<const Command> commands, CommandContext context, std::size_t worker_threads);
  ~Dispatcher();

  // Answers through `reply` exactly once when it returns true.
  bool dispatch(std::string_view name, JsonValue args, Reply reply);

 private:
  std::span<const Command> commands_;
  CommandContext context_;
  asio::thread_pool pool_;
};

std::string command_not_found_message(std::string_view name);

}  // namespace marrowin
