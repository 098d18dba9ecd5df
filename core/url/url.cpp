#include "core/url/url.h"

#include <algorithm>
#include <array>

#include "core/base/ascii.h"
#include "core/base/utf8.h"
#include "core/url/host.h"
#include "core/url/percent_encoding.h"

namespace marrowin {
namespace {

struct SchemeDefault {
  std::string_view scheme;
  std::uint16_t port;
};
constexpr std::array<SchemeDefault, 2> kSchemes{{{"http", 80}, {"https", 443}}};

// What the address bar does before parsing: spaces and control characters at
// either end go, tabs and newlines go everywhere, and bytes that are not
// UTF-8 become U+FFFD.
std::string clean_input(std::string_view text) {
  const auto is_space_or_control = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  while (!text.empty() && is_space_or_control(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && is_space_or_control(text.back()))
    text.remove_suffix(1);
  std::string kept;
  kept.reserve(text.size());
  for (const char c : text) {
    if (c != '\t' && c != '\n' && c != '\r')
      kept += c;
  }
  return to_well_formed_utf8(kept);
}

// Removes and returns the text up to the first of `delimiters` (or all).
std::string_view take_until(std::string_view& rest, std::string_view delimiters) {
  const std::size_t end = std::min(rest.find_first_of(delimiters), rest.size());
  const std::string_view taken = rest.substr(0, end);
  rest.remove_prefix(end);
  return taken;
}

// Reads "scheme:" from the start of `rest`, lower-cased and without ":".
Result<std::string, UrlError> take_scheme(std::string_view& rest) {
  if (rest.empty() || !is_ascii_alpha(rest.front()))
    return Err{UrlError::MissingScheme};
  std::size_t end = 1;
  while (end < rest.size() && (is_ascii_alphanumeric(rest[end]) || rest[end] == '+' ||
                               rest[end] == '-' || rest[end] == '.')) {
    ++end;
  }
  if (end == rest.size() || rest[end] != ':')
    return Err{UrlError::MissingScheme};
  std::string scheme = ascii_lowercase(rest.substr(0, end));
  rest.remove_prefix(end + 1);
  return scheme;
}

// Sets the port from its digits; no digits or the default port leave none.
Result<void, UrlError> parse_port(Url& url, std::string_view digits, std::uint16_t default_port) {
  std::uint32_t value = 0;
  for (const char c : digits) {
    if (!is_ascii_digit(c))
      return Err{UrlError::InvalidPort};
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
    if (value > 65535)
      return Err{UrlError::InvalidPort};
  }
  if (!digits.empty() && value != default_port)
    url.port = static_cast<std::uint16_t>(value);
  return {};
}

// The authority is "userinfo@host:port"; only the last "@" ends the user
// information, and the port starts at the first ":" outside IPv6 brackets.
Result<void, UrlError> parse_authority(Url& url, std::string_view authority,
                                       std::uint16_t default_port) {
  std::string_view host_and_port = authority;
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
    const std::string_view userinfo = authority.substr(0, at);
    host_and_port = authority.substr(at + 1);
    const std::size_t colon = userinfo.find(':');
    append_percent_encoded(url.username, userinfo.substr(0, colon), kUserinfoSet);
    if (colon != std::string_view::npos) {
      append_percent_encoded(url.password, userinfo.substr(colon + 1), kUserinfoSet);
    }
  }
  std::size_t port_colon = host_and_port.size();
  bool inside_brackets = false;
  for (std::size_t i = 0; i < host_and_port.size() && port_colon == host_and_port.size(); ++i) {
    if (host_and_port[i] == '[')
      inside_brackets = true;
    if (host_and_port[i] == ']')
      inside_brackets = false;
    if (host_and_port[i] == ':' && !inside_brackets)
      port_colon = i;
  }
  url.host = TRY(parse_host(host_and_port.substr(0, port_colon)));
  if (port_colon < host_and_port.size()) {
    TRY(parse_port(url, host_and_port.substr(port_colon + 1), default_port));
  }
  return {};
}

bool is_single_dot_segment(std::string_view segment) {
  return segment == "." || equals_ignoring_ascii_case(segment, "%2e");
}

bool is_double_dot_segment(std::string_view segment) {
  return segment == ".." || equals_ignoring_ascii_case(segment, ".%2e") ||
         equals_ignoring_ascii_case(segment, "%2e.") ||
         equals_ignoring_ascii_case(segment, "%2e%2e");
}

// `text` is empty or starts with the slash that opens the path. A dot segment
// at the end leaves an empty last segment, so "/a/.." is "/" and "/a/." "/a/".
std::vector<std::string> parse_path(std::string_view text) {
  std::vector<std::string> segments;
  if (!text.empty())
    text.remove_prefix(1);
  for (;;) {
    const std::string_view raw = take_until(text, "/\\");
    const bool is_last = text.empty();
    std::string segment;
    append_percent_encoded(segment, raw, kPathSet);
    if (is_double_dot_segment(segment)) {
      if (!segments.empty())
        segments.pop_back();
      if (is_last)
        segments.emplace_back();
    } else if (is_single_dot_segment(segment)) {
      if (is_last)
        segments.emplace_back();
    } else {
      segments.push_back(std::move(segment));
    }
    if (is_last)
      return segments;
    text.remove_prefix(1);
  }
}

std::string encoded(std::string_view text, const EncodeSet& set) {
  std::string out;
  append_percent_encoded(out, text, set);
  return out;
}

}  // namespace

std::string Url::pathname() const {
  std::string out;
  for (const std::string& segment : path) {
    out += '/';
    out += segment;
  }
  return out;
}

std::string Url::href() const {
  std::string out = scheme + "://";
  if (!username.empty() || !password.empty()) {
    out += username;
    if (!password.empty())
      out += ':' + password;
    out += '@';
  }
  out += host;
  if (port)
    out += ':' + std::to_string(*port);
  out += pathname();
  if (query)
    out += '?' + *query;
  if (fragment)
    out += '#' + *fragment;
  return out;
}

Result<void, UrlError> Url::set_host(std::string_view text) {
  host = TRY(parse_host(text));
  return {};
}

Result<Url, UrlError> parse_url(std::string_view text) {
  const std::string input = clean_input(text);
  std::string_view rest = input;
  Url url;
  url.scheme = TRY(take_scheme(rest));
  const auto known = std::find_if(kSchemes.begin(), kSchemes.end(),
                                  [&](const SchemeDefault& s) { return s.scheme == url.scheme; });
  if (known == kSchemes.end())
    return Err{UrlError::UnsupportedScheme};

  // Any number of slashes, either way round, may stand before the authority.
  rest.remove_prefix(std::min(rest.find_first_not_of("/\\"), rest.size()));
  TRY(parse_authority(url, take_until(rest, "/\\?#"), known->port));

  url.path = parse_path(take_until(rest, "?#"));
  if (!rest.empty() && rest.front() == '?') {
    rest.remove_prefix(1);
    url.query = encoded(take_until(rest, "#"), kSpecialQuerySet);
  }
  if (!rest.empty() && rest.front() == '#') {
    url.fragment = encoded(rest.substr(1), kFragmentSet);
  }
  return url;
}

}  // namespace marrowin
