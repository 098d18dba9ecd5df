/*
 * Turns the host text of a URL into its serialised form or an error. Both entry points hand text
 * that starts with "[" to the IPv6 parser. parse_host otherwise decodes escapes, repairs the
 * UTF-8, maps to ASCII and refuses forbidden characters, and only then tests the mapped text for
 * an IPv4 address. parse_opaque_host checks and escapes the text without decoding it.
 */
#include "core/url/host.h"

#include <algorithm>
#include <optional>

#include "core/base/ascii.h"
#include "core/base/unicode.h"
#include "core/base/utf8.h"
#include "core/url/ip_address.h"
#include "core/url/percent_encoding.h"

namespace marrowin {
namespace {

// Characters no domain may hold once mapped: they delimit other parts of a
// URL or have no place in a host name.
bool is_forbidden_domain_code_point(char c) {
  static constexpr std::string_view kForbidden = " #%/:<>?@[\\]^|";
  return is_ascii_control(c) || kForbidden.find(c) != std::string_view::npos;
}

// Characters that no host may hold: they delimit other parts of a URL.
bool is_forbidden_host_code_point(unsigned char c) {
  // The length is spelled out because the list starts with a NUL, where a conversion from a plain
  // literal would stop and leave the set empty.
  static constexpr std::string_view kForbidden{"\0\t\n\r #/:<>?@[\\]^|", 17};
  return kForbidden.find(static_cast<char>(c)) != std::string_view::npos;
}

Result<std::string, UrlError> parse_bracketed_ipv6(std::string_view text) {
  if (text.size() < 2 || text.back() != ']')
    return Err{UrlError::InvalidHost};
  const auto address = parse_ipv6(text.substr(1, text.size() - 2));
  if (!address)
    return Err{UrlError::InvalidHost};
  return "[" + serialize_ipv6(*address) + "]";
}

bool has_ace_label(std::string_view domain) {
  for (std::size_t start = 0; start <= domain.size();) {
    const std::size_t dot = std::min(domain.find('.', start), domain.size());
    const std::string_view label = domain.substr(start, dot - start);
    if (equals_ignoring_ascii_case(label.substr(0, 4), "xn--"))
      return true;
    start = dot + 1;
  }
  return false;
}

// ASCII domains without punycode labels need no IDNA mapping beyond
// lower-casing; everything else goes through UTS #46.
Result<std::string, UrlError> domain_to_ascii(std::string_view domain) {
  std::string ascii;
  // A label in "xn--" is ASCII already but still has to pass the mapping, which can refuse it.
  if (is_ascii(domain) && !has_ace_label(domain)) {
    ascii = ascii_lowercase(domain);
  } else {
    auto mapped = uts46_to_ascii(domain);
    if (!mapped)
      return Err{UrlError::InvalidHost};
    ascii = std::move(*mapped);
  }
  if (ascii.empty())
    return Err{UrlError::InvalidHost};
  // Checked after decoding and mapping, so an escaped delimiter is caught too: "a%2Fb" arrives
  // here as "a/b".
  for (const char c : ascii) {
    if (is_forbidden_domain_code_point(c)) {
      return Err{UrlError::InvalidHost};
    }
  }
  return ascii;
}

}  // namespace

Result<std::string, UrlError> parse_host(std::string_view text) {
  if (text.empty())
    return Err{UrlError::MissingHost};
  if (text.front() == '[')
    return parse_bracketed_ipv6(text);
  const std::string domain = to_well_formed_utf8(percent_decode(text));
  std::string ascii = TRY(domain_to_ascii(domain));
  // A numeric last label leaves no way back to a domain: "a.1" is InvalidHost.
  if (!ends_in_number(ascii))
    return ascii;
  const auto address = parse_ipv4(ascii);
  if (!address)
    return Err{UrlError::InvalidHost};
  return serialize_ipv4(*address);
}

Result<std::string, UrlError> parse_opaque_host(std::string_view text) {
  if (text.starts_with('['))
    return parse_bracketed_ipv6(text);
  for (const char c : text) {
    if (is_forbidden_host_code_point(static_cast<unsigned char>(c)))
      return Err{UrlError::InvalidHost};
  }
  std::string host;
  // kC0ControlSet lacks "%", so escapes already in the text are not escaped twice.
  append_percent_encoded(host, text, kC0ControlSet);
  return host;
}

}  // namespace marrowin
