// The one HTTP client through which all AI traffic goes.
//
// It sends a POST with a JSON body and reads the whole reply, under one
// deadline for the entire exchange, redirects included (600 seconds unless a
// test asks for less). It follows up to 10 redirects: 307 and 308 repeat the
// POST with its body, 301, 302 and 303 turn it into a GET without one. The
// key headers ("x-api-key", "authorization") go only to the origin (scheme,
// host and port) of the address first posted to, the one the user
// configured; a redirect elsewhere is followed without them. A request that
// carries a key goes over plain http only to a loopback host
// (provider_address.h), and so does every redirect it is followed to; one
// without a key, such as to an Ollama server on the user's network, and a
// redirect that leaves the key behind go to any host. A request to a loopback
// host, and one that carries a key over plain http, goes straight to its
// host; the others go through the proxy that the environment names, if any.
// A reply body larger than 32 MiB (after content decoding) is refused.
// Nothing it sends or receives is logged.
//
// One client is built at start-up and shared: any number of threads may post
// at once. The application's stop ends every post within about a second. The exchange itself, with
// its connection reuse, root certificates and body cap, is the shared HTTP layer's (core/http);
// this client adds the AI layer's deadline and decodes the reply by its charset.
//
//   auto client = ai_http_client(app_stop.get_token(), std::nullopt);
//   auto response = client->post(url, {{"content-type", "application/json"}}, body);
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "core/base/result.h"
#include "core/http/http_session.h"

namespace marrowin {

struct HttpResponse {
  std::uint16_t status = 0;
  // Decoded by the charset the reply names (UTF-8 when it names none), as
  // well-formed UTF-8: ill-formed bytes are replaced with U+FFFD.
  std::string body;
};

struct AiHttpClientOptions {
  std::chrono::milliseconds deadline = std::chrono::seconds(600);
  // The application's stop: it ends every post.
  std::stop_token stop;
  // A PEM file of the only certificates a server may chain to, in place of
  // the set built into the program.
  std::optional<std::string> ca_bundle;
  // Routes, each "HOST:PORT:ADDRESS:PORT", for tests that play a server of
  // another name on loopback; the address and its checks are unchanged.
  std::vector<std::string> connect_to;
};

class AiHttpClient {
 public:
  static constexpr std::size_t kMaxBodyBytes = marrowin::kMaxBodyBytes;

  // The HTTP library is set up with the first post; a library that cannot
  // be set up fails every post with why.
  static std::shared_ptr<AiHttpClient> create(AiHttpClientOptions options = {});

  ~AiHttpClient();
  AiHttpClient(const AiHttpClient&) = delete;
  AiHttpClient& operator=(const AiHttpClient&) = delete;

  // Sends the headers in the order given. The error is a description of the
  // failure (connection, deadline, oversized body, a header that fails the
  // check of http_header.h, a redirect refused or one too many, the stop)
  // that never quotes an address, a header or the body.
  Result<HttpResponse, std::string> post(const std::string& url,
                                         const std::vector<HttpHeader>& headers,
                                         const std::string& body) const;

 private:
  AiHttpClient(std::unique_ptr<HttpSession> session, std::chrono::milliseconds deadline,
               std::stop_token stop);

  std::unique_ptr<HttpSession> session_;
  const std::chrono::milliseconds deadline_;
  std::stop_token stop_;
};

// The application's AI client with the default deadline, stopped with the
// application, trusting `ca_bundle` when given (MARROWIN_CA_BUNDLE).
std::shared_ptr<AiHttpClient> ai_http_client(std::stop_token stop,
                                             std::optional<std::string> ca_bundle);

}  // namespace marrowin
