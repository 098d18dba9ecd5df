// What a reader makes of a fixture, as one text a table row can hold: "ok: "
// followed by the record written back as text, or the reader's error text.
#pragma once

#include <string>
#include <string_view>

#include "core/json/parse.h"
#include "core/records/json_io.h"

namespace marrowin::test_support {

// The value reader, on the value that the JSON text parses to.
template <class T>
std::string value_outcome(std::string_view json) {
  auto value = parse_json(json);
  if (!value)
    return "bad fixture: " + value.error().message;
  auto record = read_value<T>(*value);
  return record ? "ok: " + to_json_text(*record) : record.error().message;
}

// The argument taker, on the argument object that the JSON text parses to.
template <class T>
std::string arg_outcome(std::string_view args_json, std::string_view key,
                        std::string_view command) {
  auto args = parse_json(args_json);
  if (!args)
    return "bad fixture: " + args.error().message;
  auto taken = take_arg<T>(*args, key, command);
  return taken ? "ok: " + to_json_text(*taken) : taken.error();
}

// A table row: the input and what should come of it.
struct Case {
  std::string input;
  std::string outcome;
};

}  // namespace marrowin::test_support
