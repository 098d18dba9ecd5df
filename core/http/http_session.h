// HttpSession: what the requests of one HTTP client share, and one exchange
// over it. Both of the program's clients are built on it; each keeps only
// its own policy (the job sources their host gate and status rules, the AI
// layer its addresses and reply decoding).
//
// A session holds name lookups and TLS sessions in one curl share and keeps
// finished handles, with their open connections, for later requests to the
// same origin. libcurl is loaded with the first exchange of the run
// (http_transport.h), so building a session costs nothing. Redirects are never followed: a 3xx
// answer comes back as it arrived, with the address it points to, for a
// client that follows redirects under rules of its own. A body is read whole into memory, decoded,
// and refused once it grows past kMaxBodyBytes. Any number of threads may perform exchanges at
// once; each call blocks until its exchange has ended, or until about a
// second after its stop token is requested.
//
//   auto session = HttpSession::create({.protocols = "https", .timeout = 30s});
//   const HttpHeader headers[] = {{"Accept", "application/json"}};
//   auto answer = session->perform({.url = href, .headers = headers});
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/result.h"
#include "core/http/http_header.h"

namespace marrowin {

// A decoded body larger than this is refused.
inline constexpr std::size_t kMaxBodyBytes = std::size_t{32} << 20;

enum class HttpVersion {
  Negotiated,  // whatever curl and the server agree on
  Http11,
};

// The settings of every exchange of one session, fixed when it is built.
struct HttpSessionSettings {
  // The schemes a request may use, in curl's words: "https", "http,https".
  std::string protocols = "https";
  // The whole exchange: connecting, TLS, sending, waiting, reading the body.
  std::chrono::milliseconds timeout{30'000};
  // Sent with every request when not empty.
  std::string user_agent;
  // The codings offered in Accept-Encoding and decoded; empty offers every
  // coding curl can decode.
  std::string accept_encoding;
  // A PEM file of the only certificates a server may chain to, read with
  // the first https exchange in place of the set built into the program;
  // the system's certificate store is never consulted.
  std::optional<std::string> ca_bundle;
  // Routes, each "HOST:PORT:ADDRESS:PORT": a request to HOST:PORT connects
  // to ADDRESS:PORT instead, with the address, host check and TLS name
  // unchanged.
  std::vector<std::string> connect_to;
  HttpVersion version = HttpVersion::Negotiated;
};

enum class HttpMethod { Get, Post };

// Whether an exchange may go through the proxy that the environment names
// (http_proxy, https_proxy, ALL_PROXY, less the hosts of NO_PROXY).
enum class ProxyUse {
  AsEnvironmentSays,
  // Straight to the host, whatever the environment names.
  Never,
};

enum class ReadBody {
  Always,
  // An answer whose final status is outside 200-299 ends the exchange once
  // its head has arrived; its body is never read.
  OnlyOnSuccess,
};

struct HttpExchange {
  HttpMethod method = HttpMethod::Get;
  std::string_view url;
  std::span<const HttpHeader> headers;  // sent in this order
  std::string_view body;                // sent with Post
  ReadBody read_body = ReadBody::Always;
  ProxyUse proxy = ProxyUse::AsEnvironmentSays;
  // Replaces the session's time-out for this exchange, for a client whose
  // one deadline spans several exchanges.
  std::optional<std::chrono::milliseconds> timeout;
  // Ends the exchange early: at once when stop is already requested, else
  // within about a second, however long the exchange could still take.
  std::stop_token stop;
};

struct HttpAnswer {
  std::uint16_t status = 0;
  std::string body;          // empty when it was not read
  std::string content_type;  // as the answer named it, or empty
  // For a redirect, the absolute address its Location names, resolved
  // against the request's; empty for any other answer.
  std::string redirect_url;
};

enum class HttpFailureKind {
  NotBuilt,      // a header failed its check, or memory ran out
  NotSent,       // no answer head arrived: libcurl not loaded, lookup, connection, TLS, time-out
  BodyNotRead,   // the head arrived but the body did not: lost, time-out
  BodyTooLarge,  // the decoded body grew past kMaxBodyBytes
  Stopped,       // the exchange's stop token was requested before it ended
};

struct HttpFailure {
  HttpFailureKind kind;
  // What went wrong in curl's words, or the header check's; it never quotes
  // a header or the body.
  std::string description;
  // The cause in plain words, where curl's may puzzle a user: "the server's
  // certificate is not trusted", "the connection was refused"; else empty.
  std::string cause;
};

class HttpTransport;

class HttpSession {
 public:
  static std::unique_ptr<HttpSession> create(HttpSessionSettings settings);
  ~HttpSession();
  HttpSession(const HttpSession&) = delete;
  HttpSession& operator=(const HttpSession&) = delete;

  Result<HttpAnswer, HttpFailure> perform(const HttpExchange& exchange);

 private:
  explicit HttpSession(HttpSessionSettings settings);

  // The transport, made by the first exchange; when libcurl cannot be set
  // up, every exchange fails with why.
  Result<HttpTransport*, std::string> transport();

  const HttpSessionSettings settings_;
  std::once_flag opened_;
  std::unique_ptr<HttpTransport> transport_;
  std::string failure_;
};

}  // namespace marrowin
