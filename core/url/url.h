// Absolute URLs, parsed the way a browser's address bar reads them and
// written back in one normalised form.
//
// The parser follows the URL Standard's basic URL parser for a URL without a
// base: leading and trailing control characters and spaces are trimmed and
// tabs and newlines dropped anywhere; "." and ".." segments (also as "%2e")
// are resolved; each part is percent-encoded with its own set; the default
// port is dropped. The special schemes (http, https, ws, wss, ftp, file) get
// a browser's leniency: "\" counts as "/", the slashes after "https:" may be
// missing or doubled, hosts are IDNA-mapped and lower-cased, numeric hosts
// become IPv4 addresses. Other schemes keep their host as written
// ("foo://Host/"), or have no host and an opaque path ("mailto:a@b.com").
//
//   auto url = parse_url(" HTTPS:\\\\Example.COM:443/a/./b/../c?q=1 2#top ");
//   url->href();                                         // "https://example.com/a/c?q=1%202#top"
//   parse_any_url("ftp://Example.COM/a/..")->href();     // "ftp://example.com/"
//   parse_any_url("mailto:Jobs@Example.com")->href();    // "mailto:Jobs@Example.com"
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/result.h"
#include "core/url/url_error.h"

namespace marrowin {

struct Url {
  std::string scheme;    // lower case: "https", "ftp", "mailto", ...
  std::string username;  // percent-encoded
  std::string password;  // percent-encoded
  // A domain, a dotted IPv4 address, "[" IPv6 "]", the opaque host of another
  // scheme, or empty ("file:///a", "foo:///a"); empty too when the URL has no
  // host at all, which `has_host` tells.
  std::string host;
  bool has_host = true;                    // false without "//": "mailto:x", "foo:/x"
  std::optional<std::uint16_t> port;       // none for the scheme's default port
  std::vector<std::string> path;           // percent-encoded segments; one at least for
                                           // a special scheme
  std::optional<std::string> opaque_path;  // "x" of "mailto:x"; `path` is then empty
  std::optional<std::string> query;        // percent-encoded, without "?"
  std::optional<std::string> fragment;     // percent-encoded, without "#"

  // http, https, ws, wss, ftp or file.
  bool is_special() const;
  // The path as written in the URL: "/" before each segment, or the opaque
  // path.
  std::string pathname() const;
  // The whole URL as text.
  std::string href() const;

  // Replaces the host with `text` parsed as a host of the URL's scheme; on
  // failure the URL keeps its host. A special URL other than file never
  // gets an empty host, a file URL's "localhost" becomes empty, and a URL
  // without a host gets none.
  Result<void, UrlError> set_host(std::string_view text);

  bool operator==(const Url&) const = default;
};

// An http or https URL; every other scheme is UnsupportedScheme. For callers
// that send requests or judge hosts.
Result<Url, UrlError> parse_url(std::string_view text);

// A URL of any scheme.
Result<Url, UrlError> parse_any_url(std::string_view text);

}  // namespace marrowin
