#include "sources/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <utility>

#include "core/base/utf8.h"
#include "sources/curl_handles.h"
#include "sources/http_status.h"

namespace marrowin {
namespace {

constexpr const char* kUserAgent = "Marrowin/0.1.0 (personal job search; +https://marrowin.app)";

bool is_token_character(char c) {
  static constexpr std::string_view kSymbols = "!#$%&'*+-.^_`|~";
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         kSymbols.find(c) != std::string_view::npos;
}

bool is_valid_header_name(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), is_token_character);
}

// Visible characters, spaces, tabs and non-ASCII bytes; never a line break
// or another control character, which could smuggle a header in.
bool is_valid_header_value(std::string_view value) {
  return std::none_of(value.begin(), value.end(), [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\t') || byte == 0x7F;
  });
}

// curl drops a header given as "Name:" with nothing after it; "Name;" is
// its way of sending one with an empty value.
std::string header_line(std::string_view name, std::string_view value) {
  std::string line(name);
  if (value.empty())
    return line + ";";
  line += ": ";
  line += value;
  return line;
}

std::optional<Slist> request_headers(const HttpRequest& request) {
  Slist list;
  bool built = append_line(list, header_line("Accept", request.accept));
  for (const HttpHeader& header : request.headers) {
    if (!is_valid_header_name(header.name) || !is_valid_header_value(header.value)) {
      return std::nullopt;
    }
    built = built && append_line(list, header_line(header.name, header.value));
  }
  if (request.json_body) {
    built = built && append_line(list, "Content-Type: application/json");
    // Sends the body at once instead of asking the server first.
    built = built && append_line(list, "Expect:");
  }
  if (!built)
    return std::nullopt;
  return list;
}

void initialise_curl_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One exchange as the callbacks see it.
struct Transfer {
  CURL* handle = nullptr;
  std::string body;
  bool head_arrived = false;  // the final answer's head, with a 2xx status
  std::optional<std::uint16_t> refused_status;
  bool body_too_large = false;
};

long response_code(CURL* handle) {
  long code = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &code);
  return code;
}

bool is_success(long status) {
  return status >= 200 && status <= 299;
}

// Judges the status once the head is complete. An interim 1xx head (or a
// proxy's) is followed by another, so only a final status is judged; any
// but 2xx stops the exchange before its body is read.
size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  std::string_view line(data, size * count);
  if (line != "\r\n" && line != "\n")
    return size * count;
  long status = response_code(transfer.handle);
  if (status < 200)
    return size * count;
  if (is_success(status)) {
    transfer.head_arrived = true;
    return size * count;
  }
  transfer.refused_status = static_cast<std::uint16_t>(status);
  return 0;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  size_t length = size * count;
  if (transfer.body.size() + length > kMaxBodyBytes) {
    transfer.body_too_large = true;
    return 0;
  }
  transfer.body.append(data, length);
  return length;
}

SourceError status_error(std::uint16_t status) {
  if (status >= 300 && status <= 399)
    return SourceError::http(status, "redirect refused");
  return SourceError::http(status, std::string(reason_phrase(status)));
}

// The body of an exchange that ended well, else the error it ended with.
// Whether the answer's head had arrived decides between a failure to send
// and a failure to read.
Result<std::string, SourceError> judge_exchange(CURLcode outcome, long status, Transfer transfer,
                                                std::string_view href) {
  if (transfer.refused_status)
    return Err{status_error(*transfer.refused_status)};
  if (outcome != CURLE_OK) {
    if (transfer.head_arrived || transfer.body_too_large) {
      return Err{SourceError::body_not_decoded()};
    }
    return Err{SourceError::request_not_sent(href)};
  }
  if (!is_success(status))
    return Err{status_error(static_cast<std::uint16_t>(status))};
  return std::move(transfer.body);
}

}  // namespace

// What all requests share: TLS sessions and name lookups in a curl share,
// guarded per kind of data as curl asks; the pool of handles that hold the
// open connections (curl_handles.h); and the routes.
struct CurlShared {
  struct ShareDeleter {
    void operator()(CURLSH* share) const { curl_share_cleanup(share); }
  };

  // Members are destroyed in reverse order: the handles leave the share
  // before it is cleaned up, and the share takes its locks to the end.
  std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;
  std::unique_ptr<CURLSH, ShareDeleter> share;
  Slist connect_to;
  EasyHandlePool handles;

  static void lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
    static_cast<CurlShared*>(user)->locks[data].lock();
  }
  static void unlock(CURL*, curl_lock_data data, void* user) {
    static_cast<CurlShared*>(user)->locks[data].unlock();
  }
};

namespace {

// Sets every option of one exchange on a handle that has curl's defaults.
void configure(CURL* easy, const HttpClientOptions& options, const CurlShared& shared,
               const std::string& href, const HttpRequest& request, const curl_slist* headers,
               Transfer& transfer) {
  curl_easy_setopt(easy, CURLOPT_URL, href.c_str());
  curl_easy_setopt(easy, CURLOPT_SHARE, shared.share.get());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeout.count()));
  curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip");
  curl_easy_setopt(easy, CURLOPT_CAINFO, options.ca_bundle.c_str());
  // Only the bundle counts: the system's certificate folder is not searched.
  curl_easy_setopt(easy, CURLOPT_CAPATH, static_cast<const char*>(nullptr));
  curl_easy_setopt(easy, CURLOPT_CONNECT_TO, shared.connect_to.get());
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &on_header);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &on_body);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  if (request.method == HttpMethod::Post) {
    // The body stays in the request, which outlives the exchange.
    const std::string_view body = request.json_body ? *request.json_body : std::string_view("");
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
  }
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

Result<std::unique_ptr<HttpClient>, std::string> HttpClient::create(HttpClientOptions options) {
  if (!std::ifstream(options.ca_bundle)) {
    return Err{"cannot read the root certificates in " + options.ca_bundle};
  }
  initialise_curl_once();
  auto shared = std::make_unique<CurlShared>();
  shared->share.reset(curl_share_init());
  if (!shared->share)
    return Err{std::string("cannot set up the HTTP connection pool")};
  curl_share_setopt(shared->share.get(), CURLSHOPT_LOCKFUNC, &CurlShared::lock);
  curl_share_setopt(shared->share.get(), CURLSHOPT_UNLOCKFUNC, &CurlShared::unlock);
  curl_share_setopt(shared->share.get(), CURLSHOPT_USERDATA, shared.get());
  for (curl_lock_data data : {CURL_LOCK_DATA_SSL_SESSION, CURL_LOCK_DATA_DNS}) {
    curl_share_setopt(shared->share.get(), CURLSHOPT_SHARE, data);
  }
  for (const std::string& route : options.connect_to) {
    if (!append_line(shared->connect_to, route)) {
      return Err{std::string("cannot set up the HTTP routes")};
    }
  }
  return std::unique_ptr<HttpClient>(new HttpClient(std::move(options), std::move(shared)));
}

HttpClient::HttpClient(HttpClientOptions options, std::unique_ptr<CurlShared> shared)
    : options_(std::move(options)), shared_(std::move(shared)), gate_(options_.min_interval) {}

HttpClient::~HttpClient() = default;

Result<RequestUrl, SourceError> HttpClient::wait_for_host(std::string_view url,
                                                          HostPatterns allowed) {
  return marrowin::wait_for_host(gate_, url, allowed);
}

Result<std::string, SourceError> HttpClient::fetch(const HttpRequest& request,
                                                   HostPatterns allowed) {
  RequestUrl url = TRY(wait_for_host(request.url, allowed));
  auto headers = request_headers(request);
  if (!headers)
    return Err{SourceError::request_not_built()};
  Easy handle = shared_->handles.take(url.host);
  if (!handle)
    return Err{SourceError::request_not_built()};

  Transfer transfer;
  transfer.handle = handle.get();
  configure(handle.get(), options_, *shared_, url.href, request, headers->get(), transfer);
  CURLcode outcome = curl_easy_perform(handle.get());
  long status = response_code(handle.get());
  shared_->handles.give_back(url.host, std::move(handle));
  return judge_exchange(outcome, status, std::move(transfer), url.href);
}

Result<std::string, SourceError> HttpClient::get_xml(std::string_view url, HostPatterns allowed) {
  auto body = TRY(fetch({HttpMethod::Get, url, kXmlAccept, {}, std::nullopt}, allowed));
  return to_well_formed_utf8(body);
}

}  // namespace marrowin
