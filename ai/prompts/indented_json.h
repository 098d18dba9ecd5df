// The indented layout of JSON text, for JSON that a model reads: one member
// or element per line, two blanks per level of nesting, ": " after a key.
// Empty arrays and objects stay "[]" and "{}"; no line feed follows the
// last bracket.
//
//   indent_json_text(R"({"a":[1,2],"b":{}})");
//   // {
//   //   "a": [
//   //     1,
//   //     2
//   //   ],
//   //   "b": {}
//   // }
#pragma once

#include <string>
#include <string_view>

namespace marrowin {

// `compact` is the compact writer's output: no white space between tokens.
std::string indent_json_text(std::string_view compact);

}  // namespace marrowin
