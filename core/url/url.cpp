#include "core/url/url.h"

#include <algorithm>
#include <array>

#include "core/base/ascii.h"
#include "core/base/utf8.h"
#include "core/url/host.h"
#include "core/url/percent_encoding.h"

namespace marrowin {
namespace {

struct SpecialScheme {
  std::string_view scheme;
  std::optional<std::uint16_t> default_port;
};
constexpr std::array<SpecialScheme, 6> kSpecialSchemes{
    {{"ftp", 21}, {"file", std::nullopt}, {"http", 80}, {"https", 443}, {"ws", 80}, {"wss", 443}}};

const SpecialScheme* special_scheme(std::string_view scheme) {
  const auto found = std::find_if(kSpecialSchemes.begin(), kSpecialSchemes.end(),
                                  [&](const SpecialScheme& s) { return s.scheme == scheme; });
  return found == kSpecialSchemes.end() ? nullptr : &*found;
}

std::optional<std::uint16_t> default_port(std::string_view scheme) {
  const SpecialScheme* special = special_scheme(scheme);
  return special ? special->default_port : std::nullopt;
}

enum class Schemes { Web, Any };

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

bool is_slash(char c, bool special) {
  return c == '/' || (special && c == '\\');
}

// Removes one "/" (or, in a special URL, "\") from the start of `rest`.
bool take_slash(std::string_view& rest, bool special) {
  if (rest.empty() || !is_slash(rest.front(), special))
    return false;
  rest.remove_prefix(1);
  return true;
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
Result<void, UrlError> parse_port(Url& url, std::string_view digits) {
  std::uint32_t value = 0;
  for (const char c : digits) {
    if (!is_ascii_digit(c))
      return Err{UrlError::InvalidPort};
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
    if (value > 65535)
      return Err{UrlError::InvalidPort};
  }
  if (!digits.empty() && value != default_port(url.scheme))
    url.port = static_cast<std::uint16_t>(value);
  return {};
}

// The authority is "userinfo@host:port"; only the last "@" ends the user
// information, and the port starts at the first ":" outside IPv6 brackets.
// A special URL needs a host; another may have an empty one, but not after
// user information or before a port.
Result<void, UrlError> parse_authority(Url& url, std::string_view authority) {
  std::string_view host_and_port = authority;
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
    const std::string_view userinfo = authority.substr(0, at);
    host_and_port = authority.substr(at + 1);
    if (host_and_port.empty())
      return Err{UrlError::MissingHost};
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
  const std::string_view host = host_and_port.substr(0, port_colon);
  if (host.empty() && port_colon < host_and_port.size())
    return Err{UrlError::MissingHost};
  url.host = TRY(url.is_special() ? parse_host(host) : parse_opaque_host(host));
  if (port_colon < host_and_port.size())
    TRY(parse_port(url, host_and_port.substr(port_colon + 1)));
  return {};
}

// "C:" or "C|".
bool is_windows_drive_letter(std::string_view text) {
  return text.size() == 2 && is_ascii_alpha(text[0]) && (text[1] == ':' || text[1] == '|');
}

bool is_normalized_windows_drive_letter(std::string_view text) {
  return is_windows_drive_letter(text) && text[1] == ':';
}

bool is_single_dot_segment(std::string_view segment) {
  return segment == "." || equals_ignoring_ascii_case(segment, "%2e");
}

bool is_double_dot_segment(std::string_view segment) {
  return segment == ".." || equals_ignoring_ascii_case(segment, ".%2e") ||
         equals_ignoring_ascii_case(segment, "%2e.") ||
         equals_ignoring_ascii_case(segment, "%2e%2e");
}

// ".." removes the last segment, except the drive letter that opens a file
// URL's path.
void shorten(std::vector<std::string>& segments, bool is_file) {
  if (is_file && segments.size() == 1 && is_normalized_windows_drive_letter(segments[0]))
    return;
  if (!segments.empty())
    segments.pop_back();
}

// `text` is the path after the slash that opens it, up to the query. A dot
// segment at the end leaves an empty last segment, so "/a/.." is "/" and
// "/a/." "/a/".
std::vector<std::string> parse_path(std::string_view text, const Url& url) {
  const bool special = url.is_special();
  const bool is_file = url.scheme == "file";
  std::vector<std::string> segments;
  for (;;) {
    const std::string_view raw = take_until(text, special ? "/\\" : "/");
    const bool is_last = text.empty();
    std::string segment;
    append_percent_encoded(segment, raw, kPathSet);
    if (is_double_dot_segment(segment)) {
      shorten(segments, is_file);
      if (is_last)
        segments.emplace_back();
    } else if (is_single_dot_segment(segment)) {
      if (is_last)
        segments.emplace_back();
    } else {
      if (is_file && segments.empty() && is_windows_drive_letter(segment))
        segment[1] = ':';
      segments.push_back(std::move(segment));
    }
    if (is_last)
      return segments;
    text.remove_prefix(1);
  }
}

// After "file:": up to two slashes, then a host unless a drive letter stands
// there ("file://C:/x" is the path "/C:/x"); "localhost" is no host.
Result<void, UrlError> parse_file_host_and_path(Url& url, std::string_view& rest) {
  url.host.clear();
  if (take_slash(rest, true) && take_slash(rest, true)) {
    std::string_view after_host = rest;
    const std::string_view host = take_until(after_host, "/\\?#");
    if (!is_windows_drive_letter(host)) {
      rest = after_host;
      if (!host.empty())
        TRY(url.set_host(host));
      take_slash(rest, true);
    }
  }
  url.path = parse_path(take_until(rest, "?#"), url);
  return {};
}

// After "scheme:" of a special scheme other than file: any number of slashes
// either way round, the authority, the path.
Result<void, UrlError> parse_special_rest(Url& url, std::string_view& rest) {
  rest.remove_prefix(std::min(rest.find_first_not_of("/\\"), rest.size()));
  TRY(parse_authority(url, take_until(rest, "/\\?#")));
  take_slash(rest, true);
  url.path = parse_path(take_until(rest, "?#"), url);
  return {};
}

// After "scheme:" of another scheme: "//" and an authority, a path from "/",
// or else an opaque path.
Result<void, UrlError> parse_other_rest(Url& url, std::string_view& rest) {
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    TRY(parse_authority(url, take_until(rest, "/?#")));
    if (take_slash(rest, false))
      url.path = parse_path(take_until(rest, "?#"), url);
    return {};
  }
  url.has_host = false;
  if (take_slash(rest, false)) {
    url.path = parse_path(take_until(rest, "?#"), url);
    return {};
  }
  const std::string_view opaque = take_until(rest, "?#");
  url.opaque_path.emplace();
  append_percent_encoded(*url.opaque_path, opaque, kC0ControlSet);
  // A space that would end up last once the query or fragment is gone is
  // escaped, so that the URL reads back as written.
  if (!rest.empty() && url.opaque_path->ends_with(' '))
    url.opaque_path->replace(url.opaque_path->size() - 1, 1, "%20");
  return {};
}

std::string encoded(std::string_view text, const EncodeSet& set) {
  std::string out;
  append_percent_encoded(out, text, set);
  return out;
}

Result<Url, UrlError> parse(std::string_view text, Schemes schemes) {
  const std::string input = clean_input(text);
  std::string_view rest = input;
  Url url;
  url.scheme = TRY(take_scheme(rest));
  if (schemes == Schemes::Web && url.scheme != "http" && url.scheme != "https")
    return Err{UrlError::UnsupportedScheme};

  if (url.scheme == "file") {
    TRY(parse_file_host_and_path(url, rest));
  } else if (url.is_special()) {
    TRY(parse_special_rest(url, rest));
  } else {
    TRY(parse_other_rest(url, rest));
  }
  if (!rest.empty() && rest.front() == '?') {
    rest.remove_prefix(1);
    url.query = encoded(take_until(rest, "#"), url.is_special() ? kSpecialQuerySet : kQuerySet);
  }
  if (!rest.empty() && rest.front() == '#') {
    url.fragment = encoded(rest.substr(1), kFragmentSet);
  }
  return url;
}

}  // namespace

bool Url::is_special() const {
  return special_scheme(scheme) != nullptr;
}

std::string Url::pathname() const {
  if (opaque_path)
    return *opaque_path;
  std::string out;
  for (const std::string& segment : path) {
    out += '/';
    out += segment;
  }
  return out;
}

std::string Url::href() const {
  std::string out = scheme + ":";
  if (has_host) {
    out += "//";
    if (!username.empty() || !password.empty()) {
      out += username;
      if (!password.empty())
        out += ':' + password;
      out += '@';
    }
    out += host;
    if (port)
      out += ':' + std::to_string(*port);
  } else if (!opaque_path && path.size() > 1 && path[0].empty()) {
    // Without it, "foo:/.//x" would read back as the host "x".
    out += "/.";
  }
  out += pathname();
  if (query)
    out += '?' + *query;
  if (fragment)
    out += '#' + *fragment;
  return out;
}

Result<void, UrlError> Url::set_host(std::string_view text) {
  if (!has_host)
    return Err{UrlError::MissingHost};
  if (scheme == "file") {
    std::string parsed = text.empty() ? std::string() : TRY(parse_host(text));
    host = parsed == "localhost" ? std::string() : std::move(parsed);
  } else if (is_special()) {
    host = TRY(parse_host(text));
  } else {
    // An empty host would leave the user information or the port dangling.
    if (text.empty() && (!username.empty() || !password.empty() || port))
      return Err{UrlError::MissingHost};
    host = TRY(parse_opaque_host(text));
  }
  return {};
}

Result<Url, UrlError> parse_url(std::string_view text) {
  return parse(text, Schemes::Web);
}

Result<Url, UrlError> parse_any_url(std::string_view text) {
  return parse(text, Schemes::Any);
}

}  // namespace marrowin
