// Who may talk to `marrowin serve`. The server listens on 127.0.0.1 only, but
// any local program, and any web page through the browser, can reach that
// address, so every request must also name the server's own host (against
// DNS rebinding) and come from the server's own origin when it says where it
// comes from (against other sites' pages); a request to the bridge must also
// carry the run's token in its Authorization field (against everything
// else). The token travels in no cookie: browsers send cookies to every
// port of a host, so any other local server would receive it.
//
//   LoopbackSite site{4823};
//   auto refusal = check_request(facts, site, token);
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "apps/desktop/src/front_doors/serve/incoming_request.h"

namespace marrowin {

struct LoopbackSite {
  int port;

  std::string host() const;    // "127.0.0.1:4823"
  std::string origin() const;  // "http://127.0.0.1:4823"
};

// What a request says about itself; absent headers are nullopt.
struct RequestFacts {
  std::string_view method;
  std::optional<std::string_view> host;
  std::optional<std::string_view> origin;
  std::optional<std::string_view> fetch_site;  // Sec-Fetch-Site
  std::optional<std::string_view> authorization;
};

RequestFacts facts_of(const IncomingRequest& request);

enum class Refusal {
  None,
  ForeignHost,
  ForeignOrigin,
  MissingToken,
};

// A request that changes something (any method but GET and HEAD) must name
// its origin; a GET may leave it out, as browsers do for same-origin reads.
Refusal check_request(const RequestFacts& request, const LoopbackSite& site,
                      std::string_view token);

// The same without the token, for the page's own files, which a browser
// asks for without it when it loads or reloads the page.
Refusal check_host_and_origin(const RequestFacts& request, const LoopbackSite& site);

// The credentials of an Authorization field of the "Bearer" scheme.
std::optional<std::string_view> bearer_token(std::string_view authorization);

std::string_view refusal_text(Refusal refusal);

}  // namespace marrowin
