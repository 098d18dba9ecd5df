// What a reader makes of one JSON input, as one comparable text: "ok: "
// followed by the record written back by the text writer, or the reader's
// error text. Tables of cases compare these outcomes, so each row shows an
// input and everything that came of it, and a passing read also checks that
// the writer gives back what was read.
#pragma once

#include <string>
#include <string_view>

#include "core/json/parse.h"
#include "core/records/json_io.h"

namespace marrowin::test {

struct Case {
  std::string input;
  std::string outcome;
};

template <class T>
std::string outcome_of(const JsonResult<T>& record) {
  return record ? "ok: " + to_json_text(record.value()) : record.error().message;
}

// The value reader, on the input parsed into an in-memory value.
template <class T>
std::string value_outcome(std::string_view json) {
  auto value = parse_json(json);
  if (!value)
    return "bad fixture: " + value.error().message;
  return outcome_of(read_value<T>(*value));
}

// The text reader, straight on the input.
template <class T>
std::string text_outcome(std::string_view json) {
  return outcome_of(read_text<T>(json));
}

// The outcome of a read that gives a known default record with one part
// changed: "ok: " and `text` with its first `from` replaced by `to`.
inline std::string ok_changed(std::string_view text, std::string_view from, std::string_view to) {
  std::string out(text);
  out.replace(out.find(from), from.size(), to);
  return "ok: " + out;
}

// The argument taker, on the input placed under `key` of an argument object.
template <class T>
std::string arg_outcome(std::string_view json, std::string_view key, std::string_view command) {
  auto value = parse_json(json);
  if (!value)
    return "bad fixture: " + value.error().message;
  JsonValue args = JsonValue::object();
  args[std::string(key)] = std::move(*value);
  auto record = take_arg<T>(args, key, command);
  return record ? "ok: " + to_json_text(record.value()) : record.error();
}

// The argument taker, on a whole argument object given as JSON text.
template <class T>
std::string args_outcome(std::string_view args_json, std::string_view key,
                         std::string_view command) {
  auto args = parse_json(args_json);
  if (!args)
    return "bad fixture: " + args.error().message;
  auto taken = take_arg<T>(*args, key, command);
  return taken ? "ok: " + to_json_text(*taken) : taken.error();
}

}  // namespace marrowin::test
