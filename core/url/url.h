// Absolute http and https URLs, parsed the way a browser's address bar reads
// them and written back in one normalised form.
//
// The parser follows the URL Standard's basic URL parser for special schemes:
// leading and trailing control characters and spaces are trimmed and tabs and
// newlines dropped anywhere; "\" counts as "/"; the slashes after "https:"
// may be missing or doubled; "." and ".." segments (also as "%2e") are
// resolved; each part is percent-encoded with its own set; the default port
// is dropped; hosts are IDNA-mapped and lower-cased, numeric hosts become IPv4
// addresses. Other schemes are refused rather than parsed.
//
//   auto url = parse_url(" HTTPS:\\\\Example.COM:443/a/./b/../c?q=1 2#top ");
//   url->href();   // "https://example.com/a/c?q=1%202#top"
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
  std::string scheme;                   // "http" or "https"
  std::string username;                 // percent-encoded
  std::string password;                 // percent-encoded
  std::string host;                     // a domain, a dotted IPv4 address or "[" IPv6 "]"
  std::optional<std::uint16_t> port;    // none for the scheme's default port
  std::vector<std::string> path;        // percent-encoded segments, at least one
  std::optional<std::string> query;     // percent-encoded, without "?"
  std::optional<std::string> fragment;  // percent-encoded, without "#"

  // The path as written in the URL: "/" before each segment.
  std::string pathname() const;
  // The whole URL as text.
  std::string href() const;

  // Replaces the host with `text` parsed as a host; on failure the URL keeps
  // its host. An http or https URL never has an empty host.
  Result<void, UrlError> set_host(std::string_view text);

  bool operator==(const Url&) const = default;
};

Result<Url, UrlError> parse_url(std::string_view text);

}  // namespace marrowin
