// The transport of every HttpSession (http_transport.h), built on libcurl:
// the module marrowin_curl.so.
#include <curl/curl.h>

#include <array>
#include <mutex>
#include <stop_token>
#include <utility>

#include "core/base/module_entry.h"
#include "core/http/curl_failure_cause.h"
#include "core/http/curl_handles.h"
#include "core/http/curl_root_store.h"
#include "core/http/http_transport.h"

namespace marrowin {
namespace {

constexpr std::string_view kBodyTooLarge = "the response body is larger than 32 MiB";
constexpr std::string_view kNoMemory = "out of memory while building the request";
constexpr std::string_view kStopped = "stopped before the exchange ended";

CURLcode initialise_curl_once() {
  static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
  return initialised;
}

// curl drops a header given as "Name:" with nothing after it; "Name;" is
// its way of sending one with an empty value.
std::string header_line(const HttpHeader& header) {
  if (header.value.empty())
    return header.name + ";";
  return header.name + ": " + header.value;
}

Result<Slist, HttpFailure> header_list(const HttpExchange& exchange) {
  Slist list;
  for (const HttpHeader& header : exchange.headers) {
    if (!append_line(list, header_line(header)))
      return Err{HttpFailure{HttpFailureKind::NotBuilt, std::string(kNoMemory)}};
  }
  // Sends a body at once instead of asking the server first.
  if (exchange.method == HttpMethod::Post && !append_line(list, "Expect:"))
    return Err{HttpFailure{HttpFailureKind::NotBuilt, std::string(kNoMemory)}};
  return list;
}

// Everything after the scheme's "//" up to the path: the connections an
// idle handle holds are to this origin.
std::string_view origin_of(std::string_view url) {
  const auto authority = url.find("//");
  if (authority == std::string_view::npos)
    return url;
  return url.substr(0, url.find_first_of("/?#", authority + 2));
}

bool is_success(long status) {
  return status >= 200 && status <= 299;
}

// One exchange as the callbacks see it.
struct Transfer {
  CURL* handle = nullptr;
  ReadBody read_body = ReadBody::Always;
  std::string body;
  bool head_arrived = false;          // a final head that the body follows
  std::optional<long> stopped_after;  // a final status whose body is not read
  bool body_too_large = false;
  std::stop_token stop;
};

long response_code(CURL* handle) {
  long code = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &code);
  return code;
}

// Judges the status once a head is complete. An interim 1xx head is
// followed by another, so only a final status counts.
size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::string_view line(data, size * count);
  if (line != "\r\n" && line != "\n")
    return size * count;
  const long status = response_code(transfer.handle);
  if (status < 200)
    return size * count;
  if (transfer.read_body == ReadBody::OnlyOnSuccess && !is_success(status)) {
    transfer.stopped_after = status;
    return 0;  // ends the exchange before its body
  }
  transfer.head_arrived = true;
  return size * count;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t length = size * count;
  if (transfer.body.size() + length > kMaxBodyBytes) {
    transfer.body_too_large = true;
    return 0;  // makes the transfer fail with a write error
  }
  transfer.body.append(data, length);
  return length;
}

// curl asks this while the exchange runs: often while data flows, about once
// a second while it waits for a connection or an answer.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto& transfer = *static_cast<const Transfer*>(user);
  return transfer.stop.stop_requested() ? 1 : 0;  // non-zero aborts the exchange
}

// TLS sessions and name lookups in a curl share, guarded per kind of data as
// curl asks; the idle handles with their open connections; the routes; and
// the root certificates.
struct Shared {
  struct ShareDeleter {
    void operator()(CURLSH* share) const { curl_share_cleanup(share); }
  };

  explicit Shared(std::optional<std::string> ca_bundle) : roots(std::move(ca_bundle)) {}

  // Members are destroyed in reverse order: the handles leave the share
  // before it is cleaned up, and the share takes its locks to the end.
  std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;
  std::unique_ptr<CURLSH, ShareDeleter> share;
  Slist connect_to;
  RootStore roots;
  EasyHandlePool handles;

  static void lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
    static_cast<Shared*>(user)->locks[data].lock();
  }
  static void unlock(CURL*, curl_lock_data data, void* user) {
    static_cast<Shared*>(user)->locks[data].unlock();
  }
};

// Sets every option of one exchange on a handle that has curl's defaults.
void configure(CURL* easy, const HttpSessionSettings& settings, Shared& shared,
               const std::string& url, const HttpExchange& exchange, const curl_slist* headers,
               Transfer& transfer, char* error_text) {
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_SHARE, shared.share.get());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, settings.protocols.c_str());
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  if (settings.version == HttpVersion::Http11)
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                   static_cast<long>(exchange.timeout.value_or(settings.timeout).count()));
  if (!settings.user_agent.empty())
    curl_easy_setopt(easy, CURLOPT_USERAGENT, settings.user_agent.c_str());
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, settings.accept_encoding.c_str());
  shared.roots.apply_to(easy);
  curl_easy_setopt(easy, CURLOPT_CONNECT_TO, shared.connect_to.get());
  // An empty proxy overrides every variable of the environment.
  if (exchange.proxy == ProxyUse::Never)
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  // A declared length past the cap is refused before the body arrives.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &on_header);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &on_body);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error_text);
  if (transfer.stop.stop_possible()) {
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &on_progress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  }
  if (exchange.method == HttpMethod::Post) {
    // The body stays with the caller, who waits for the exchange to end.
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(exchange.body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, exchange.body.data());
  }
}

// What the handle tells of an exchange once it has ended, copied out before
// the handle is reused.
struct ExchangeEnd {
  CURLcode outcome = CURLE_OK;
  long status = 0;
  std::string content_type;
  std::string redirect_url;
  // For a failure, curl's words, and the same in plain words when it has any.
  std::string description;
  std::string cause;
};

ExchangeEnd read_end(CURL* handle, CURLcode outcome, const char* error_text) {
  ExchangeEnd end{.outcome = outcome, .status = response_code(handle)};
  const char* content_type = nullptr;
  curl_easy_getinfo(handle, CURLINFO_CONTENT_TYPE, &content_type);
  if (content_type)
    end.content_type = content_type;
  const char* redirect_url = nullptr;
  curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &redirect_url);
  if (redirect_url)
    end.redirect_url = redirect_url;
  if (outcome != CURLE_OK) {
    end.description = *error_text ? error_text : curl_easy_strerror(outcome);
    end.cause = plain_cause(handle, outcome);
  }
  return end;
}

// The answer of an exchange that ended, or what it failed with. Whether an
// answer's head had arrived decides between a failure to send and a
// failure to read.
Result<HttpAnswer, HttpFailure> judge(ExchangeEnd end, Transfer transfer) {
  const bool stopped_at_head = transfer.stopped_after.has_value();
  // A length past the cap is refused while the head is read; a head that
  // would not have its body read anyway still counts as its status.
  const bool refused_length = end.outcome == CURLE_FILESIZE_EXCEEDED;
  if (stopped_at_head || (refused_length && transfer.read_body == ReadBody::OnlyOnSuccess &&
                          end.status >= 200 && !is_success(end.status))) {
    return HttpAnswer{.status = static_cast<std::uint16_t>(end.status),
                      .body = {},
                      .content_type = std::move(end.content_type)};
  }
  if (transfer.body_too_large || refused_length)
    return Err{HttpFailure{HttpFailureKind::BodyTooLarge, std::string(kBodyTooLarge)}};
  if (end.outcome == CURLE_ABORTED_BY_CALLBACK)
    return Err{HttpFailure{HttpFailureKind::Stopped, std::string(kStopped)}};
  if (end.outcome != CURLE_OK) {
    const auto kind =
        transfer.head_arrived ? HttpFailureKind::BodyNotRead : HttpFailureKind::NotSent;
    return Err{HttpFailure{kind, std::move(end.description), std::move(end.cause)}};
  }
  return HttpAnswer{.status = static_cast<std::uint16_t>(end.status),
                    .body = std::move(transfer.body),
                    .content_type = std::move(end.content_type),
                    .redirect_url = std::move(end.redirect_url)};
}

class CurlTransport final : public HttpTransport {
 public:
  CurlTransport(HttpSessionSettings settings, std::unique_ptr<Shared> shared)
      : settings_(std::move(settings)), shared_(std::move(shared)) {}

  Result<HttpAnswer, HttpFailure> perform(const HttpExchange& exchange) override {
    if (exchange.stop.stop_requested())
      return Err{HttpFailure{HttpFailureKind::Stopped, std::string(kStopped)}};
    // Certificates that cannot be read fail the exchange with why, rather
    // than with curl's word for a refused TLS set-up.
    if (exchange.url.starts_with("https:")) {
      if (auto loaded = shared_->roots.load(); !loaded)
        return Err{HttpFailure{HttpFailureKind::NotSent, loaded.release_error()}};
    }
    const Slist headers = TRY(header_list(exchange));
    const std::string url(exchange.url);
    const std::string_view origin = origin_of(url);
    Easy handle = shared_->handles.take(origin);
    if (!handle)
      return Err{HttpFailure{HttpFailureKind::NotBuilt, std::string(kNoMemory)}};

    Transfer transfer{
        .handle = handle.get(), .read_body = exchange.read_body, .stop = exchange.stop};
    std::array<char, CURL_ERROR_SIZE> error_text{};
    configure(handle.get(), settings_, *shared_, url, exchange, headers.get(), transfer,
              error_text.data());
    const CURLcode outcome = curl_easy_perform(handle.get());
    ExchangeEnd end = read_end(handle.get(), outcome, error_text.data());
    shared_->handles.give_back(std::string(origin), std::move(handle));
    return judge(std::move(end), std::move(transfer));
  }

 private:
  const HttpSessionSettings settings_;
  std::unique_ptr<Shared> shared_;
};

Result<std::unique_ptr<HttpTransport>, std::string> make_transport(
    const HttpSessionSettings& settings) {
  if (const CURLcode initialised = initialise_curl_once(); initialised != CURLE_OK)
    return Err{std::string(curl_easy_strerror(initialised))};
  auto shared = std::make_unique<Shared>(settings.ca_bundle);
  shared->share.reset(curl_share_init());
  if (!shared->share)
    return Err{std::string("cannot set up the HTTP connection pool")};
  curl_share_setopt(shared->share.get(), CURLSHOPT_LOCKFUNC, &Shared::lock);
  curl_share_setopt(shared->share.get(), CURLSHOPT_UNLOCKFUNC, &Shared::unlock);
  curl_share_setopt(shared->share.get(), CURLSHOPT_USERDATA, shared.get());
  for (curl_lock_data data : {CURL_LOCK_DATA_SSL_SESSION, CURL_LOCK_DATA_DNS})
    curl_share_setopt(shared->share.get(), CURLSHOPT_SHARE, data);
  for (const std::string& route : settings.connect_to) {
    if (!append_line(shared->connect_to, route))
      return Err{std::string("cannot set up the HTTP routes")};
  }
  return std::unique_ptr<HttpTransport>(new CurlTransport(settings, std::move(shared)));
}

HttpTransport* make_curl_transport(const HttpSessionSettings& settings, std::string& failure) {
  auto transport = make_transport(settings);
  if (!transport) {
    failure = transport.release_error();
    return nullptr;
  }
  return transport.release_value().release();
}

constexpr HttpTransportTable kCurlTable{&make_curl_transport};

}  // namespace
}  // namespace marrowin

const marrowin::ModuleEntry* marrowin_module_entry() {
  return marrowin::module_entry<marrowin::kCurlTable>();
}
