#include "sources/request_url.h"

#include <algorithm>

#include "core/base/ascii.h"
#include "core/url/url.h"

namespace marrowin {
namespace {

bool is_scheme_character(char c) {
  return is_ascii_alphanumeric(c) || c == '+' || c == '-' || c == '.';
}

// An address such as "mailto:someone@example.com" or "data:,x" is absolute
// but names no host. It can never pass the gate; recognising it lets the
// refusal say that no host was given instead of calling it unparsable.
std::optional<RequestUrl> hostless_url(std::string_view text) {
  auto colon = text.find(':');
  if (colon == 0 || colon == std::string_view::npos)
    return std::nullopt;
  const std::string_view written = text.substr(0, colon);
  bool well_formed = is_ascii_alpha(written[0]) &&
                     std::all_of(written.begin(), written.end(), is_scheme_character);
  if (!well_formed || text.substr(colon + 1).starts_with("//"))
    return std::nullopt;
  const std::string scheme = ascii_lowercase(written);
  static constexpr std::string_view kSchemesWithHost[] = {"http", "https", "ws",
                                                          "wss",  "ftp",   "file"};
  if (std::ranges::find(kSchemesWithHost, scheme) != std::end(kSchemesWithHost)) {
    return std::nullopt;
  }
  return RequestUrl{std::string(text), std::move(scheme), ""};
}

}  // namespace

// The WHATWG parser reads the address, as a browser would: the host the
// gate judges is the normalised one (lower case, an international name in
// its xn-- form), and the request is then sent to exactly that text, so
// curl never sees a form that it might read differently.
std::optional<RequestUrl> parse_request_url(std::string_view text) {
  auto url = parse_url(text);
  if (!url)
    return hostless_url(text);
  std::string href = url->href();
  return RequestUrl{std::move(href), std::move(url->scheme), std::move(url->host)};
}

}  // namespace marrowin
