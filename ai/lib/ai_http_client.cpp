#include "ai/lib/ai_http_client.h"

#include <algorithm>
#include <array>

#include "ai/lib/body_decoding.h"
#include "ai/lib/provider_address.h"
#include "core/base/ascii.h"

namespace marrowin {
namespace {

constexpr int kMaxRedirects = 10;

// The headers that carry the user's key to the provider.
constexpr std::array<std::string_view, 2> kKeyHeaders{"x-api-key", "authorization"};

bool is_key_header(const HttpHeader& header) {
  for (const std::string_view name : kKeyHeaders) {
    if (equals_ignoring_ascii_case(header.name, name))
      return true;
  }
  return false;
}

bool carries_key(const std::vector<HttpHeader>& headers) {
  return std::any_of(headers.begin(), headers.end(), is_key_header);
}

bool same_origin(const Url& a, const Url& b) {
  return a.scheme == b.scheme && a.host == b.host && a.port == b.port;
}

// One request of a chain of redirects.
struct Hop {
  Url url;
  HttpMethod method = HttpMethod::Post;
  bool has_body = true;
};

// The request that a redirect answer asks for, or why it is not made.
Result<Hop, std::string> follow(const Hop& from, const HttpAnswer& answer) {
  auto url = provider_url(answer.redirect_url);
  if (!url)
    return Err{refusal_sentence(url.error(), "the redirect's address")};
  // 307 and 308 repeat the request as it was; the others ask for the target
  // to be read.
  if (answer.status == 307 || answer.status == 308)
    return Hop{std::move(*url), from.method, from.has_body};
  return Hop{std::move(*url), HttpMethod::Get, false};
}

bool is_redirect(const HttpAnswer& answer) {
  switch (answer.status) {
    case 301:
    case 302:
    case 303:
    case 307:
    case 308:
      return !answer.redirect_url.empty();
    default:
      return false;
  }
}

// The headers for one hop: no key to another origin than the configured
// one, and no content type without a body.
std::vector<HttpHeader> headers_for(const Hop& hop, const Url& configured,
                                    const std::vector<HttpHeader>& headers) {
  const bool keeps_key = same_origin(hop.url, configured);
  std::vector<HttpHeader> kept;
  for (const HttpHeader& header : headers) {
    if (!keeps_key && is_key_header(header))
      continue;
    if (!hop.has_body && equals_ignoring_ascii_case(header.name, "content-type"))
      continue;
    kept.push_back(header);
  }
  return kept;
}

// A proxy reads whatever crosses it in clear text, so a key sent over plain
// http never goes through one; and this machine's loopback is the user's
// own server, which a proxy elsewhere would not reach.
ProxyUse proxy_use(const Hop& hop, const std::vector<HttpHeader>& sent) {
  if (is_loopback_address(hop.url) || (hop.url.scheme == "http" && carries_key(sent)))
    return ProxyUse::Never;
  return ProxyUse::AsEnvironmentSays;
}

}  // namespace

std::shared_ptr<AiHttpClient> AiHttpClient::create(AiHttpClientOptions options) {
  // The reply may come in any coding curl decodes.
  auto session = HttpSession::create({.protocols = "http,https",
                                      .timeout = options.deadline,
                                      .ca_bundle = std::move(options.ca_bundle),
                                      .connect_to = std::move(options.connect_to)});
  return std::shared_ptr<AiHttpClient>(
      new AiHttpClient(std::move(session), options.deadline, std::move(options.stop)));
}

AiHttpClient::AiHttpClient(std::unique_ptr<HttpSession> session, std::chrono::milliseconds deadline,
                           std::stop_token stop)
    : session_(std::move(session)), deadline_(deadline), stop_(std::move(stop)) {}

AiHttpClient::~AiHttpClient() = default;

Result<HttpResponse, std::string> AiHttpClient::post(const std::string& url,
                                                     const std::vector<HttpHeader>& headers,
                                                     const std::string& body) const {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + deadline_;
  auto configured = parse_url(url);
  if (!configured)
    return Err{std::string("the address is not a valid http or https URL")};
  // The key follows redirects only within this origin, so what admits it
  // here admits every request that carries it.
  if (carries_key(headers) && !may_carry_key(*configured))
    return Err{refusal_sentence(AddressRefusal::KeyUnencrypted, "the base address")};

  Hop hop{*configured};
  for (int redirects = 0;; ++redirects) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    const std::string href = hop.url.href();
    const std::vector<HttpHeader> sent = headers_for(hop, *configured, headers);
    auto answer = session_->perform({.method = hop.method,
                                     .url = href,
                                     .headers = sent,
                                     .body = hop.has_body ? std::string_view(body) : "",
                                     .proxy = proxy_use(hop, sent),
                                     .timeout = std::max(left, std::chrono::milliseconds(1)),
                                     .stop = stop_});
    if (!answer)
      return Err{std::move(answer).error().description};
    if (!is_redirect(*answer)) {
      return HttpResponse{.status = answer->status,
                          .body = decode_body(answer->body, answer->content_type)};
    }
    if (redirects == kMaxRedirects)
      return Err{"too many redirects (more than " + std::to_string(kMaxRedirects) + ")"};
    hop = TRY(follow(hop, *answer));
  }
}

std::shared_ptr<AiHttpClient> ai_http_client(std::stop_token stop,
                                             std::optional<std::string> ca_bundle) {
  return AiHttpClient::create({.stop = std::move(stop), .ca_bundle = std::move(ca_bundle)});
}

}  // namespace marrowin
