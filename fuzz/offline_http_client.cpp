// HttpClient for the fuzz targets: the class of sources/http_client.h with
// its network replaced by the queued answers of offline_answers.h. Requests
// are checked by the same host gate; pacing is whatever the options say.
#include "core/base/utf8.h"
#include "fuzz/offline_answers.h"
#include "sources/http_client.h"

namespace marrowin {

struct CurlShared {};

namespace {

// Kept as views, so that a run allocates nothing that outlives it: leak
// checks then stay rare and cheap.
std::span<const std::string_view> answers;

}  // namespace

void fuzz::answer_with(std::span<const std::string_view> bodies) {
  answers = bodies;
}

Result<std::unique_ptr<HttpClient>, std::string> HttpClient::create(HttpClientOptions options) {
  return std::unique_ptr<HttpClient>(
      new HttpClient(std::move(options), std::make_unique<CurlShared>()));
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
  TRY(wait_for_host(request.url, allowed));
  if (answers.empty())
    return Err{SourceError::http(404, "Not Found")};
  std::string body(answers.front());
  answers = answers.subspan(1);
  return body;
}

Result<std::string, SourceError> HttpClient::get_xml(std::string_view url, HostPatterns allowed) {
  auto body = TRY(fetch({HttpMethod::Get, url, kXmlAccept, {}, std::nullopt}, allowed));
  return to_well_formed_utf8(body);
}

}  // namespace marrowin
