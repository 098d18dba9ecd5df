#include "apps/desktop/src/bridge/bridge.h"

#include "core/json/parse.h"
#include "core/json/writer.h"

namespace marrowin {

std::string unreadable_json_sentence(const JsonError& error, std::string_view lead_in) {
  if (error.fault == JsonFault::NotUnicodeText) {
    return "The text holds a broken character that can't be stored, such as half of an emoji. "
           "Delete it and try again.";
  }
  return std::string(lead_in) + error.message;
}

Result<BridgeCall, std::string> read_bridge_call(std::string_view text) {
  auto parsed = parse_json(text);
  if (!parsed)
    return Err{unreadable_json_sentence(parsed.error(), "the call is not JSON: ")};
  const JsonValue& value = *parsed;
  if (!value.is_object())
    return Err{std::string("the call is not an object")};
  const auto command = value.find("command");
  if (command == value.end() || !command->is_string()) {
    return Err{std::string("the call names no command")};
  }
  const auto args = value.find("args");
  if (args != value.end() && !args->is_object()) {
    return Err{std::string("the call's arguments are not an object")};
  }
  return BridgeCall{command->get<std::string>(), args == value.end() ? JsonValue::object() : *args};
}

std::string answer_envelope(const CommandAnswer& answer) {
  if (!answer) {
    std::string out = "{\"error\":";
    append_json_string(out, answer.error());
    return out + "}";
  }
  return "{\"ok\":" + *answer + "}";
}

bool Bridge::runs_on_main_thread(std::string_view name) const {
  return is_shell_operation(name) || dispatcher_.runs_on_main_thread(name);
}

void Bridge::invoke(BridgeCall call, const Reply& reply) {
  if (run_shell_operation(call.command, call.args, platform_, reply))
    return;
  if (dispatcher_.dispatch(call.command, std::move(call.args), reply))
    return;
  reply(Err{command_not_found_message(call.command)});
}

}  // namespace marrowin
