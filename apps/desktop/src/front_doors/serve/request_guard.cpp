/*
 * Judges a request by its head fields alone, without keeping any state. A caller turns the request
 * into facts, then runs either the host and origin check or the full check, which runs that one
 * first and then compares the bearer token. The first failed test decides the refusal, and its
 * text can be looked up separately. The facts are views, so what they point into must outlive
 * them.
 */
#include "apps/desktop/src/front_doors/serve/request_guard.h"

#include "apps/desktop/src/front_doors/serve/session_token.h"
#include "core/base/ascii.h"

namespace marrowin {
namespace {

bool changes_state(std::string_view method) {
  // Case matters: "get" counts as a change and so needs an origin.
  return method != "GET" && method != "HEAD";
}

}  // namespace

RequestFacts facts_of(const IncomingRequest& request) {
  return RequestFacts{request.method, request.header("Host"), request.header("Origin"),
                      request.header("Sec-Fetch-Site"), request.header("Authorization")};
}

std::string LoopbackSite::host() const {
  return "127.0.0.1:" + std::to_string(port);
}

std::string LoopbackSite::origin() const {
  return "http://" + host();
}

Refusal check_host_and_origin(const RequestFacts& request, const LoopbackSite& site) {
  // An absent Host compares unequal to any string, so it is refused too, as is "localhost:4823" on
  // port 4823.
  if (request.host != site.host())
    return Refusal::ForeignHost;
  // An origin that is present must match even on a GET; without one, GET passes and POST is
  // refused.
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
  const auto given = request.authorization ? bearer_token(*request.authorization) : std::nullopt;
  if (!given || !same_token(*given, token))
    return Refusal::MissingToken;
  return Refusal::None;
}

std::optional<std::string_view> bearer_token(std::string_view authorization) {
  constexpr std::string_view kBearerScheme = "Bearer ";
  if (!starts_with_ignoring_ascii_case(authorization, kBearerScheme))
    return std::nullopt;
  // "bearer   abc" gives "abc": the search starts at index 7 and skips the extra spaces.
  const auto credentials = authorization.find_first_not_of(' ', kBearerScheme.size());
  if (credentials == std::string_view::npos)
    return std::string_view();
  return authorization.substr(credentials);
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
