#include "apps/desktop/src/front_doors/serve/request_guard.h"

#include "apps/desktop/src/front_doors/serve/session_token.h"

namespace marrowin {
namespace {

bool changes_state(std::string_view method) {
  return method != "GET" && method != "HEAD";
}

std::string_view trim_spaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  return text;
}

}  // namespace

std::string LoopbackSite::host() const {
  return "127.0.0.1:" + std::to_string(port);
}

std::string LoopbackSite::origin() const {
  return "http://" + host();
}

std::string LoopbackSite::cookie_name() const {
  return "marrowin_session_" + std::to_string(port);
}

Refusal check_host_and_origin(const RequestFacts& request, const LoopbackSite& site) {
  if (request.host != site.host())
    return Refusal::ForeignHost;
  if (request.origin ? *request.origin != site.origin() : changes_state(request.method)) {
    return Refusal::ForeignOrigin;
  }
  // Browsers that send Sec-Fetch-Site tell a cross-site request apart even
  // when it leaves out its origin.
  if (request.fetch_site && *request.fetch_site != "same-origin" && *request.fetch_site != "none") {
    return Refusal::ForeignOrigin;
  }
  return Refusal::None;
}

Refusal check_request(const RequestFacts& request, const LoopbackSite& site,
                      std::string_view token) {
  if (const auto refusal = check_host_and_origin(request, site); refusal != Refusal::None) {
    return refusal;
  }
  const auto given =
      request.cookie ? cookie_value(*request.cookie, site.cookie_name()) : std::nullopt;
  if (!given || !same_token(*given, token))
    return Refusal::MissingToken;
  return Refusal::None;
}

std::optional<std::string_view> cookie_value(std::string_view header, std::string_view name) {
  while (!header.empty()) {
    const auto end = header.find(';');
    const auto pair = trim_spaces(header.substr(0, end));
    const auto equals = pair.find('=');
    if (equals != std::string_view::npos && pair.substr(0, equals) == name) {
      return pair.substr(equals + 1);
    }
    if (end == std::string_view::npos)
      break;
    header.remove_prefix(end + 1);
  }
  return std::nullopt;
}

std::string_view refusal_text(Refusal refusal) {
  switch (refusal) {
    case Refusal::None:
      return "";
    case Refusal::ForeignHost:
      return "This server answers only requests addressed to its own host.";
    case Refusal::ForeignOrigin:
      return "This server answers only its own pages.";
    case Refusal::MissingToken:
      return "Open Marrowin through the address that `marrowin serve` printed.";
  }
  return "";
}

}  // namespace marrowin
