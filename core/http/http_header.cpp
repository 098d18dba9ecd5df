#include "core/http/http_header.h"

#include <algorithm>

#include "core/base/ascii.h"

namespace marrowin {
namespace {

bool is_token_character(char c) {
  static constexpr std::string_view kSymbols = "!#$%&'*+-.^_`|~";
  return is_ascii_alphanumeric(c) || kSymbols.find(c) != std::string_view::npos;
}

}  // namespace

std::optional<std::string_view> header_fault(const HttpHeader& header) {
  if (std::any_of(header.name.begin(), header.name.end(), is_ascii_control) ||
      std::any_of(header.value.begin(), header.value.end(), is_ascii_control)) {
    return "a request header holds a control character";
  }
  if (header.name.empty() ||
      !std::all_of(header.name.begin(), header.name.end(), is_token_character)) {
    return "a request header has a name that is not a token";
  }
  return std::nullopt;
}

}  // namespace marrowin
