#include "sources/request_url.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace marrowin {
namespace {

struct UrlHandleDeleter {
  void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlHandleDeleter>;

std::optional<std::string> get_part(CURLU* url, CURLUPart part, unsigned flags) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, flags) != CURLUE_OK)
    return std::nullopt;
  std::string copy(text);
  curl_free(text);
  return copy;
}

void lower_ascii(std::string& text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
}

bool is_scheme_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '-' || c == '.';
}

// An address such as "mailto:someone@example.com" or "data:,x" is absolute
// but names no host. It can never pass the gate; recognising it lets the
// refusal say that no host was given instead of calling it unparsable.
std::optional<RequestUrl> hostless_url(std::string_view text) {
  auto colon = text.find(':');
  if (colon == 0 || colon == std::string_view::npos)
    return std::nullopt;
  std::string scheme(text.substr(0, colon));
  bool well_formed = std::isalpha(static_cast<unsigned char>(scheme[0])) &&
                     std::all_of(scheme.begin(), scheme.end(), is_scheme_character);
  if (!well_formed || text.substr(colon + 1).starts_with("//"))
    return std::nullopt;
  lower_ascii(scheme);
  static constexpr std::string_view kSchemesWithHost[] = {"http", "https", "ws",
                                                          "wss",  "ftp",   "file"};
  if (std::ranges::find(kSchemesWithHost, scheme) != std::end(kSchemesWithHost)) {
    return std::nullopt;
  }
  return RequestUrl{std::string(text), std::move(scheme), ""};
}

}  // namespace

// curl's own parser reads the address, so the host the gate judges is
// exactly the host curl then connects to, whatever odd form the text has.
// Where its rules differ from the WHATWG ones (an international host stays
// in Unicode, for one) the address can only end up refused, never admitted.
std::optional<RequestUrl> parse_request_url(std::string_view text) {
  UrlHandle url(curl_url());
  if (!url)
    return std::nullopt;
  std::string owned(text);
  if (curl_url_set(url.get(), CURLUPART_URL, owned.c_str(),
                   CURLU_NON_SUPPORT_SCHEME | CURLU_URLENCODE) != CURLUE_OK) {
    return hostless_url(text);
  }
  auto scheme = get_part(url.get(), CURLUPART_SCHEME, 0);
  auto host = get_part(url.get(), CURLUPART_HOST, 0);
  if (!scheme || !host)
    return std::nullopt;
  lower_ascii(*host);
  if (curl_url_set(url.get(), CURLUPART_HOST, host->c_str(), 0) != CURLUE_OK)
    return std::nullopt;
  auto href = get_part(url.get(), CURLUPART_URL, CURLU_NO_DEFAULT_PORT);
  if (!href)
    return std::nullopt;
  return RequestUrl{std::move(*href), std::move(*scheme), std::move(*host)};
}

}  // namespace marrowin
