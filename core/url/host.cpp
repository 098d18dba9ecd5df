#include "core/url/host.h"

#include <unicode/uidna.h>

#include <algorithm>
#include <optional>

#include "core/base/ascii.h"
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

bool is_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

const UIDNA* uts46() {
  // Browsers use nontransitional processing with the bidi and joiner checks
  // and neither the STD3 rules nor the hyphen checks.
  static const UIDNA* const instance = [] {
    UErrorCode status = U_ZERO_ERROR;
    const UIDNA* idna =
        uidna_openUTS46(UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII |
                            UIDNA_NONTRANSITIONAL_TO_UNICODE,
                        &status);
    return U_SUCCESS(status) ? idna : nullptr;
  }();
  return instance;
}

// ICU always reports these; URL hosts neither check hyphens nor verify DNS
// lengths, so they are no failure here.
constexpr std::uint32_t kIgnoredIdnaErrors =
    UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG | UIDNA_ERROR_DOMAIN_NAME_TOO_LONG |
    UIDNA_ERROR_LEADING_HYPHEN | UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;

std::optional<std::string> uts46_to_ascii(std::string_view domain) {
  const UIDNA* idna = uts46();
  if (idna == nullptr)
    return std::nullopt;
  std::string out(domain.size() * 2 + 16, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    const int32_t length =
        uidna_nameToASCII_UTF8(idna, domain.data(), static_cast<int32_t>(domain.size()), out.data(),
                               static_cast<int32_t>(out.size()), &info, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.resize(static_cast<std::size_t>(length));
      continue;
    }
    if (U_FAILURE(status) || (info.errors & ~kIgnoredIdnaErrors) != 0)
      return std::nullopt;
    out.resize(static_cast<std::size_t>(length));
    return out;
  }
  return std::nullopt;
}

// ASCII domains without punycode labels need no IDNA mapping beyond
// lower-casing; everything else goes through UTS #46.
Result<std::string, UrlError> domain_to_ascii(std::string_view domain) {
  std::string ascii;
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
  append_percent_encoded(host, text, kC0ControlSet);
  return host;
}

}  // namespace marrowin
