// RequestUrl: a request address taken apart as far as the host gate needs.
//
// parse_request_url parses an absolute address by the WHATWG URL rules and
// answers its normalised form (scheme and host in lower case, an
// international host in its xn-- form, default port dropped, "." and ".."
// segments resolved, spaces and non-ASCII bytes percent-encoded), its scheme
// and its host (an IPv6 literal keeps its brackets; no port). The request is then sent to the
// normalised form, never to the caller's text.
//
//   auto url = parse_request_url("HTTPS://Api.Lever.co:443/v0/postings/acme");
//   url->href  // "https://api.lever.co/v0/postings/acme"
//   url->host  // "api.lever.co"
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace marrowin {

struct RequestUrl {
  std::string href;
  std::string scheme;
  std::string host;  // empty for an address without a host, such as mailto:
};

// Nothing when the text is not an absolute address.
std::optional<RequestUrl> parse_request_url(std::string_view text);

}  // namespace marrowin
