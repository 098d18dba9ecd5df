// HttpSession for the fuzz targets: the class of core/http/http_session.h
// with the network replaced by the queued answers of offline_answers.h. The
// job sources' real HttpClient runs on top of it, so every request still
// passes the host gate and every answer the client's status rules.
#include "core/http/http_session.h"
#include "core/http/http_transport.h"
#include "fuzz/offline_answers.h"

namespace marrowin {

namespace {

// Kept as views, so that a run allocates nothing that outlives it: leak
// checks then stay rare and cheap.
std::span<const std::string_view> answers;

}  // namespace

void fuzz::answer_with(std::span<const std::string_view> bodies) {
  answers = bodies;
}

std::unique_ptr<HttpSession> HttpSession::create(HttpSessionSettings settings) {
  return std::unique_ptr<HttpSession>(new HttpSession(std::move(settings)));
}

HttpSession::HttpSession(HttpSessionSettings settings) : settings_(std::move(settings)) {}

HttpSession::~HttpSession() = default;

Result<HttpAnswer, HttpFailure> HttpSession::perform(const HttpExchange&) {
  if (answers.empty())
    return HttpAnswer{.status = 404};
  HttpAnswer answer{.status = 200, .body = std::string(answers.front())};
  answers = answers.subspan(1);
  return answer;
}

}  // namespace marrowin
