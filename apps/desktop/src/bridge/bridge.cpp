#include "apps/desktop/src/bridge/bridge.h"

#include "core/json/parse.h"
#include "core/json/writer.h"

namespace marrowin {

Result<BridgeCall, std::string> read_bridge_call(std::string_view text) {
  auto parsed = parse_json(text);
  if (!parsed)
    return Err{"the call is not JSON: " + parsed.error().message};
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

void Bridge::invoke(BridgeCall call, const Reply& reply) {
  if (run_shell_operation(call.command, call.args, platform_, reply))
    return;
  if (dispatcher_.dispatch(call.command, std::move(call.args), reply))
    return;
  reply(Err{command_not_found_message(call.command)});
}

}  // namespace marrowin
