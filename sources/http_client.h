// HttpClient: the one client through which the job sources reach providers.
//
// Every request passes the host gate first (https only, the calling
// provider's allowed hosts, per-host pacing), so a refused address is never
// contacted. Answers are judged by status: a redirect is refused rather than
// followed, any status outside 200-299 is an error, and the body of such an
// answer is never read. A successful body is read whole (gzip decoded, at
// most kMaxBodyBytes) and handed to the caller's reader.
//
// One client serves the whole application: its open connections, TLS
// sessions and pacing are shared by all threads. Calls block the calling
// thread, pacing waits included, and may run on any thread at once; once
// the client's stop token is requested, a pacing wait ends at once and a
// transfer within about a second, with the stopped error. The exchange
// itself is the shared HTTP layer's (core/http); this client adds the job
// sources' policy: the gate, the fixed headers and the status rules.
//
//   auto client = HttpClient::create(client_options_from_environment());
//   auto board = TRY(client->get_json(url, provider_hosts::kGreenhouseAllowed,
//                                     [](std::string_view body) { return read_board(body); }));
//
//   HttpClient scan_client = client->stopped_by(scan_stop.get_token());
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/base/result.h"
#include "core/http/http_session.h"
#include "core/records/json_io.h"
#include "sources/host_gate.h"
#include "sources/request_url.h"
#include "sources/source_error.h"

namespace marrowin {

struct HttpClientOptions {
  std::chrono::nanoseconds min_interval = std::chrono::seconds(1);
  // The whole exchange of one request: connecting, TLS, sending, waiting
  // and reading the body.
  std::chrono::milliseconds timeout = std::chrono::seconds(30);
  // A PEM file of the only certificates a server may chain to, in place of
  // the set built into the program; read with the first request.
  std::optional<std::string> ca_bundle;
  // Routes, each "HOST:PORT:ADDRESS:PORT": a request to HOST:PORT connects
  // to ADDRESS:PORT instead, with the address, host check and TLS name
  // unchanged.
  std::vector<std::string> connect_to;
  // The application's stop: it ends every wait and transfer of the client.
  std::stop_token stop;
};

// The options with the environment's overrides: MARROWIN_CA_BUNDLE names a
// PEM file of root certificates in place of the built-in set, MARROWIN_CONNECT_TO a
// comma-separated list of routes. They exist so that end-to-end tests can
// reach loopback fakes; nothing else changes.
HttpClientOptions client_options_from_environment(
    std::chrono::nanoseconds min_interval = std::chrono::seconds(1));

// The routes of a comma-separated list, blanks around each dropped.
std::vector<std::string> parse_connect_to(std::string_view list);

using HttpHeaders = std::span<const HttpHeader>;

inline constexpr std::string_view kJsonAccept = "application/json";
inline constexpr std::string_view kXmlAccept =
    "application/xml, application/rss+xml, text/xml;q=0.9, */*;q=0.5";

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string_view url;
  std::string_view accept;
  HttpHeaders headers;                   // sent after Accept, in order
  std::optional<std::string> json_body;  // a POST's body, sent as application/json
};

class HttpClient {
 public:
  // Reads nothing and loads no library: the first request does.
  static std::unique_ptr<HttpClient> create(HttpClientOptions options);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The same client (connections, sessions, pacing) under another stop
  // token, usually one linked to this client's: the fetches of one scan,
  // which the scan stops alone when it fails.
  HttpClient stopped_by(std::stop_token stop) const;

  Result<RequestUrl, SourceError> wait_for_host(std::string_view url, HostPatterns allowed);

  // Passes the gate, sends the request and answers the body of a 2xx answer.
  Result<std::string, SourceError> fetch(const HttpRequest& request, HostPatterns allowed);

  // The JSON requests hand the body to `read`, a callable from the body
  // text to a JsonResult of the record; any failure of it is the error
  // "error decoding response body", with the reader's message as its cause.
  template <class Read>
  auto get_json(std::string_view url, HostPatterns allowed, Read&& read) {
    return get_json_with_headers(url, allowed, {}, std::forward<Read>(read));
  }

  template <class Read>
  auto get_json_with_headers(std::string_view url, HostPatterns allowed, HttpHeaders headers,
                             Read&& read) {
    return read_body(fetch({HttpMethod::Get, url, kJsonAccept, headers, std::nullopt}, allowed),
                     read);
  }

  template <class Body, class Read>
  auto post_json(std::string_view url, HostPatterns allowed, const Body& body, Read&& read) {
    return read_body(fetch({HttpMethod::Post, url, kJsonAccept, {}, to_json_text(body)}, allowed),
                     read);
  }

  // The body as UTF-8 text: ill-formed bytes become U+FFFD, and a charset
  // that the answer names is ignored.
  Result<std::string, SourceError> get_xml(std::string_view url, HostPatterns allowed);

 private:
  // What every copy made by stopped_by shares.
  struct Shared {
    Shared(std::chrono::nanoseconds min_interval, std::unique_ptr<HttpSession> session);
    std::unique_ptr<HttpSession> session;
    HostGate gate;
  };

  HttpClient(std::shared_ptr<Shared> shared, std::stop_token stop);

  template <class Read>
  static auto read_body(Result<std::string, SourceError> body, Read& read) -> Result<
      typename std::remove_cvref_t<std::invoke_result_t<Read&, std::string_view>>::value_type,
      SourceError> {
    auto text = TRY(std::move(body));
    auto record = read(std::string_view(text));
    if (!record) {
      // The user keeps the one sentence; the reader's account of what in
      // the answer did not fit goes to the log.
      SourceError error = SourceError::body_not_decoded();
      error.cause = std::move(record).error().message;
      return Err{std::move(error)};
    }
    return record.release_value();
  }

  std::shared_ptr<Shared> shared_;
  std::stop_token stop_;
};

}  // namespace marrowin
