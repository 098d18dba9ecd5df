// The page's one way in, shared by the window and the loopback server: a call
// names a command or a shell operation and carries one argument object; the
// answer is an envelope, {"ok": RESULT} or {"error": "sentence"}, so both
// transports hand the page the same text.
//
//   auto call = read_bridge_call(R"({"command":"list_boards","args":{}})");
//   bridge.invoke(std::move(*call), [](CommandAnswer a) { send(answer_envelope(a)); });
#pragma once

#include <string>
#include <string_view>

#include "apps/desktop/src/bridge/dispatcher.h"
#include "apps/desktop/src/bridge/shell_operations.h"
#include "core/json/reader.h"
#include "core/json/value.h"

namespace marrowin {

struct BridgeCall {
  std::string command;
  JsonValue args;  // always an object
};

// Reads {"command": text, "args": object}; absent args mean {}.
[[nodiscard]] Result<BridgeCall, std::string> read_bridge_call(std::string_view text);

// What the caller is told when the JSON of a call cannot be read. Text that
// is not Unicode, which a paste of broken text leaves in a field, gets a
// sentence a user can act on; any other fault, which only a faulty caller
// makes, gets `lead_in` and the reader's description.
std::string unreadable_json_sentence(const JsonError& error, std::string_view lead_in);

std::string answer_envelope(const CommandAnswer& answer);

class Bridge {
 public:
  Bridge(Dispatcher& dispatcher, ShellPlatform& platform)
      : dispatcher_(dispatcher), platform_(platform) {}

  // Answers through `reply` exactly once: the command's or the operation's
  // answer, or "Command {name} not found".
  void invoke(BridgeCall call, const Reply& reply);

  // Whether the window answers a call of this name on its main thread, one
  // such call at a time: a shell operation, or a command that runs there.
  bool runs_on_main_thread(std::string_view name) const;

 private:
  Dispatcher& dispatcher_;
  ShellPlatform& platform_;
};

}  // namespace marrowin
