#include "sources/http_client.h"

#include <cstdlib>
#include <utility>

#include "core/base/utf8.h"
#include "sources/http_status.h"

namespace marrowin {
namespace {

constexpr const char* kUserAgent = "Marrowin/0.1.0 (personal job search; +https://marrowin.app)";

// Accept first, then the caller's headers in order, then the body's type.
std::vector<HttpHeader> request_headers(const HttpRequest& request) {
  std::vector<HttpHeader> headers{{"Accept", std::string(request.accept)}};
  headers.insert(headers.end(), request.headers.begin(), request.headers.end());
  if (request.json_body)
    headers.push_back({"Content-Type", "application/json"});
  return headers;
}

HttpSessionSettings session_settings(const HttpClientOptions& options) {
  return {.protocols = "https",
          .timeout = options.timeout,
          .user_agent = kUserAgent,
          .accept_encoding = "gzip",
          .ca_bundle = options.ca_bundle,
          .connect_to = options.connect_to,
          .version = HttpVersion::Http11};
}

SourceError status_error(std::uint16_t status) {
  if (status >= 300 && status <= 399)
    return SourceError::http(status, "redirect refused");
  return SourceError::http(status, std::string(reason_phrase(status)));
}

SourceError failure_error_of_kind(HttpFailureKind kind, std::string_view href) {
  switch (kind) {
    case HttpFailureKind::NotBuilt:
      return SourceError::request_not_built();
    case HttpFailureKind::NotSent:
      return SourceError::request_not_sent(href);
    case HttpFailureKind::Stopped:
      return SourceError::stopped();
    case HttpFailureKind::BodyNotRead:
    case HttpFailureKind::BodyTooLarge:
      break;
  }
  return SourceError::body_not_decoded();
}

// The user's sentence, with the HTTP layer's account of the failure for the
// log: the plain cause first, then curl's words.
SourceError failure_error(const HttpFailure& failure, std::string_view href) {
  SourceError error = failure_error_of_kind(failure.kind, href);
  if (error.kind == SourceErrorKind::Stopped)
    return error;
  error.cause = failure.cause.empty() ? failure.description
                                      : failure.cause + " (" + failure.description + ")";
  return error;
}

}  // namespace

HttpClientOptions client_options_from_environment(std::chrono::nanoseconds min_interval) {
  HttpClientOptions options;
  options.min_interval = min_interval;
  if (const char* bundle = std::getenv("MARROWIN_CA_BUNDLE"); bundle && *bundle) {
    options.ca_bundle = bundle;
  }
  if (const char* routes = std::getenv("MARROWIN_CONNECT_TO")) {
    options.connect_to = parse_connect_to(routes);
  }
  return options;
}

std::vector<std::string> parse_connect_to(std::string_view list) {
  std::vector<std::string> routes;
  while (!list.empty()) {
    auto comma = list.find(',');
    std::string_view route = list.substr(0, comma);
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    auto first = route.find_first_not_of(" \t");
    if (first == std::string_view::npos)
      continue;
    route = route.substr(first, route.find_last_not_of(" \t") - first + 1);
    routes.emplace_back(route);
  }
  return routes;
}

std::unique_ptr<HttpClient> HttpClient::create(HttpClientOptions options) {
  auto shared = std::make_shared<Shared>(options.min_interval,
                                         HttpSession::create(session_settings(options)));
  return std::unique_ptr<HttpClient>(new HttpClient(std::move(shared), std::move(options.stop)));
}

HttpClient::Shared::Shared(std::chrono::nanoseconds min_interval,
                           std::unique_ptr<HttpSession> session)
    : session(std::move(session)), gate(min_interval) {}

HttpClient::HttpClient(std::shared_ptr<Shared> shared, std::stop_token stop)
    : shared_(std::move(shared)), stop_(std::move(stop)) {}

HttpClient::~HttpClient() = default;

HttpClient HttpClient::stopped_by(std::stop_token stop) const {
  return HttpClient(shared_, std::move(stop));
}

Result<RequestUrl, SourceError> HttpClient::wait_for_host(std::string_view url,
                                                          HostPatterns allowed) {
  return marrowin::wait_for_host(shared_->gate, url, allowed, stop_);
}

Result<std::string, SourceError> HttpClient::fetch(const HttpRequest& request,
                                                   HostPatterns allowed) {
  RequestUrl url = TRY(wait_for_host(request.url, allowed));
  const std::vector<HttpHeader> headers = request_headers(request);
  const std::string_view body = request.json_body ? *request.json_body : std::string_view();
  auto answer = shared_->session->perform({.method = request.method,
                                           .url = url.href,
                                           .headers = headers,
                                           .body = body,
                                           .read_body = ReadBody::OnlyOnSuccess,
                                           .stop = stop_});
  if (!answer)
    return Err{failure_error(answer.error(), url.href)};
  if (answer->status < 200 || answer->status > 299)
    return Err{status_error(answer->status)};
  return std::move(answer->body);
}

Result<std::string, SourceError> HttpClient::get_xml(std::string_view url, HostPatterns allowed) {
  auto body = TRY(fetch({HttpMethod::Get, url, kXmlAccept, {}, std::nullopt}, allowed));
  return to_well_formed_utf8(body);
}

}  // namespace marrowin
