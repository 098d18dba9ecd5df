#include "ai/lib/ai_http_client.h"

#include "ai/lib/body_decoding.h"

namespace marrowin {

std::shared_ptr<AiHttpClient> AiHttpClient::create(std::chrono::milliseconds deadline,
                                                   std::stop_token stop) {
  // Plain http reaches only a loopback server (provider_address.h); the
  // reply may come in any coding curl decodes.
  return std::shared_ptr<AiHttpClient>(new AiHttpClient(
      HttpSession::create({.protocols = "http,https", .timeout = deadline}), std::move(stop)));
}

AiHttpClient::AiHttpClient(std::unique_ptr<HttpSession> session, std::stop_token stop)
    : session_(std::move(session)), stop_(std::move(stop)) {}

AiHttpClient::~AiHttpClient() = default;

Result<HttpResponse, std::string> AiHttpClient::post(const std::string& url,
                                                     const std::vector<HttpHeader>& headers,
                                                     const std::string& body) const {
  auto answer = session_->perform(
      {.method = HttpMethod::Post, .url = url, .headers = headers, .body = body, .stop = stop_});
  if (!answer)
    return Err{std::move(answer).error().description};
  return HttpResponse{.status = answer->status,
                      .body = decode_body(answer->body, answer->content_type)};
}

std::shared_ptr<AiHttpClient> ai_http_client(std::stop_token stop) {
  return AiHttpClient::create(AiHttpClient::kDefaultDeadline, std::move(stop));
}

}  // namespace marrowin
