// The host of a URL, parsed from the text between the user information and
// the port and given back in its one serialised form. Special schemes (http,
// https, ws, wss, ftp, file) have a domain, an IPv4 address or an IPv6
// address; other schemes an IPv6 address or an opaque host kept as written.
//
//   parse_host("EXAMPLE.com");          // "example.com"
//   parse_host("bücher.de");            // "xn--bcher-kva.de"
//   parse_host("0x7f.1");               // "127.0.0.1"
//   parse_host("[0:0::1]");             // "[::1]"
//   parse_host("a b");                  // UrlError::InvalidHost
//   parse_opaque_host("Example.COM");   // "Example.COM"
#pragma once

#include <string>
#include <string_view>

#include "core/base/result.h"
#include "core/url/url_error.h"

namespace marrowin {

// Parses a non-empty host text. Domains are percent-decoded, mapped through
// IDNA (UTS #46, nontransitional, with the bidi and joiner checks) and
// lower-cased; a domain whose last label is a number is read as IPv4.
Result<std::string, UrlError> parse_host(std::string_view text);

// Parses the host of a URL of another scheme, which may be empty. It keeps
// its letter case and its escapes; characters that delimit parts of a URL
// are refused, and controls and non-ASCII bytes are percent-encoded.
Result<std::string, UrlError> parse_opaque_host(std::string_view text);

}  // namespace marrowin
