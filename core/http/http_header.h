// One header of an HTTP request, and the one check every header passes
// before either of the program's clients sends it.
//
// A name is an HTTP token. A value holds no control character at all: not
// a line break, which could smuggle in a header of its own, and not a tab
// either, which HTTP only allows as padding that servers strip, so a key or
// client id holding one would not arrive as it was given.
//
//   header_fault({"x-api-key", "sk-1\r\nx-injected: 1"});
//   // "a request header holds a control character"
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace marrowin {

struct HttpHeader {
  std::string name;
  std::string value;
};

// Why the header may not be sent, or nothing when it may.
std::optional<std::string_view> header_fault(const HttpHeader& header);

}  // namespace marrowin
