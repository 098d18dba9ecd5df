#include "apps/desktop/src/bridge/dispatcher.h"

#include <asio/post.hpp>

namespace marrowin {

Dispatcher::Dispatcher(std::span<const Command> commands, CommandContext context,
                       std::size_t worker_threads)
    : commands_(commands), context_(context), pool_(worker_threads) {}

Dispatcher::~Dispatcher() {
  pool_.join();
}

bool Dispatcher::dispatch(std::string_view name, JsonValue args, Reply reply) {
  const Command* command = nullptr;
  for (const auto& candidate : commands_) {
    if (candidate.name == name)
      command = &candidate;
  }
  if (!command)
    return false;
  if (command->runs_on == RunsOn::MainThread) {
    reply(command->handler(*command, context_, args));
    return true;
  }
  asio::post(pool_, [this, command, args = std::move(args), reply = std::move(reply)] {
    reply(command->handler(*command, context_, args));
  });
  return true;
}

std::string command_not_found_message(std::string_view name) {
  return "Command " + std::string(name) + " not found";
}

}  // namespace marrowin
