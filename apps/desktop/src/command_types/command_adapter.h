// Turns a typed command body into a table handler: reads each argument from
// the call's JSON object under its key, in order, stopping at the first that
// does not read ("invalid args `{key}` for command `{name}`: {reason}"), runs
// the body and writes its result as JSON text.
//
//   Command{"set_status", RunsOn::TaskPool, &run_command<set_status>, {"id", "status", "note"}}
#pragma once

#include <optional>
#include <tuple>
#include <type_traits>

#include "apps/desktop/src/command_types/command.h"
#include "core/records/json_io.h"

namespace marrowin {
namespace command_detail {

template <class F>
struct BodyTraits;

template <class R, class... Params>
struct BodyTraits<CommandResult<R> (*)(CommandContext&, Params...)> {
  using result = R;
  using params = std::tuple<std::remove_cvref_t<Params>...>;
};

template <class R>
std::string result_text(const R& result) {
  if constexpr (std::is_same_v<R, Done>) {
    return "null";
  } else {
    return to_json_text(result);
  }
}

}  // namespace command_detail

template <auto Body>
CommandAnswer run_command(const Command& command, CommandContext& ctx, const JsonValue& args) {
  using Traits = command_detail::BodyTraits<decltype(Body)>;
  using Params = typename Traits::params;
  constexpr std::size_t count = std::tuple_size_v<Params>;
  static_assert(count <= std::tuple_size_v<decltype(command.keys)>, "too many arguments");

  return [&]<std::size_t... I>(std::index_sequence<I...>)->CommandAnswer {
    std::tuple<std::optional<std::tuple_element_t<I, Params>>...> values;
    std::optional<std::string> failure;
    auto read = [&]<std::size_t N>(std::integral_constant<std::size_t, N>) {
      if (failure)
        return;
      auto value = take_arg<std::tuple_element_t<N, Params>>(args, command.keys[N], command.name);
      if (!value) {
        failure = std::move(value).error();
        return;
      }
      std::get<N>(values) = std::move(value).release_value();
    };
    (read(std::integral_constant<std::size_t, I>{}), ...);
    (void)read;  // a command without arguments reads nothing
    if (failure)
      return Err{std::move(*failure)};
    auto result = Body(ctx, std::move(*std::get<I>(values))...);
    if (!result)
      return Err{std::move(result).error()};
    return command_detail::result_text(*result);
  }
  (std::make_index_sequence<count>{});
}

}  // namespace marrowin
