#include "core/http/http_session.h"

#include <utility>

#include "core/http/http_transport.h"

namespace marrowin {

std::unique_ptr<HttpSession> HttpSession::create(HttpSessionSettings settings) {
  return std::unique_ptr<HttpSession>(new HttpSession(std::move(settings)));
}

HttpSession::HttpSession(HttpSessionSettings settings) : settings_(std::move(settings)) {}

HttpSession::~HttpSession() = default;

Result<HttpTransport*, std::string> HttpSession::transport() {
  std::call_once(opened_, [this] {
    auto http = load_module(kCurlModule);
    if (!http) {
      failure_ = http.release_error();
      return;
    }
    transport_.reset((*http)->make(settings_, failure_));
  });
  if (!transport_)
    return Err{failure_};
  return transport_.get();
}

Result<HttpAnswer, HttpFailure> HttpSession::perform(const HttpExchange& exchange) {
  for (const HttpHeader& header : exchange.headers) {
    if (auto fault = header_fault(header))
      return Err{HttpFailure{HttpFailureKind::NotBuilt, std::string(*fault)}};
  }
  auto opened = transport();
  if (!opened)
    return Err{HttpFailure{HttpFailureKind::NotSent, opened.release_error()}};
  return (*opened)->perform(exchange);
}

}  // namespace marrowin
