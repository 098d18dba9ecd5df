// Small pieces that the document checks build their findings from: a value
// between typographic quotation marks, as every message shows it, and a
// finding in one expression.
//
//   quoted("40%") + " doesn't appear anywhere in your profile."
//   // "“40%” doesn't appear anywhere in your profile."
#pragma once

#include <string>
#include <string_view>

#include "core/records/document_results.h"

namespace marrowin {

inline std::string quoted(std::string_view value) {
  std::string out = "“";
  out += value;
  out += "”";
  return out;
}

inline GateFinding make_finding(Severity severity, std::string_view path, std::string message) {
  return GateFinding{
      .severity = severity, .path = std::string(path), .message = std::move(message)};
}

}  // namespace marrowin
