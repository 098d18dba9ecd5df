#include "ai/testing/fake_ai_server.h"

#include <httplib.h>

#include <stdexcept>

#include "core/base/ascii.h"
#include "core/json/value.h"
#include "core/json/writer.h"

namespace marrowin::testing {

std::optional<std::string> RecordedAiRequest::header(std::string_view name) const {
  const auto it = headers.find(ascii_lowercase(name));
  if (it == headers.end())
    return std::nullopt;
  return it->second;
}

FakeAiServer::FakeAiServer(std::size_t threads) : server_(std::make_unique<httplib::Server>()) {
  if (threads > 0)
    server_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  const auto handler = [this](const httplib::Request& in, httplib::Response& out) {
    RecordedAiRequest request{.method = in.method, .path = in.path, .body = in.body};
    for (const auto& [name, value] : in.headers)
      request.headers[ascii_lowercase(name)] = value;
    const ScriptedReply answer = serve(request);
    out.status = answer.status;
    for (const auto& [name, value] : answer.headers)
      out.set_header(name, value);
    out.set_content(answer.body, answer.content_type);
  };
  server_->Post(".*", handler);
  server_->Get(".*", handler);
  // One request per connection: a connection kept alive would hold a server
  // thread, and so the server's shutdown, until its idle time-out.
  server_->set_keep_alive_max_count(1);
  const int port = server_->bind_to_any_port("127.0.0.1");
  if (port <= 0)
    throw std::runtime_error("the fake AI server could not bind a loopback port");
  port_ = static_cast<std::uint16_t>(port);
  listener_ = std::thread([this] { server_->listen_after_bind(); });
  // A stop before the listener runs would be lost and leave it running.
  while (!server_->is_running())
    std::this_thread::yield();
}

FakeAiServer::~FakeAiServer() {
  release_held();
  server_->stop();
  listener_.join();
}

std::string FakeAiServer::base_url(std::string_view prefix) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(prefix);
}

void FakeAiServer::reply(ScriptedReply scripted) {
  std::lock_guard guard(mutex_);
  script_.push_back(std::move(scripted));
}

std::vector<RecordedAiRequest> FakeAiServer::requests() const {
  std::lock_guard guard(mutex_);
  return requests_;
}

void FakeAiServer::release_held() {
  {
    std::lock_guard guard(mutex_);
    released_ = true;
  }
  released_cv_.notify_all();
}

ScriptedReply FakeAiServer::serve(const RecordedAiRequest& request) {
  std::unique_lock lock(mutex_);
  requests_.push_back(request);
  if (next_reply_ == script_.size()) {
    return {.status = 500, .body = "no scripted reply left", .content_type = "text/plain"};
  }
  ScriptedReply answer = script_[next_reply_++];
  if (answer.held)
    released_cv_.wait(lock, [this] { return released_; });
  return answer;
}

std::string anthropic_reply_body(std::string_view answer, std::string_view model,
                                 std::int64_t input_tokens, std::int64_t output_tokens) {
  return json_text(JsonValue{
      {"id", "msg_test"},
      {"type", "message"},
      {"role", "assistant"},
      {"model", std::string(model)},
      {"content", JsonValue::array({JsonValue{{"type", "text"}, {"text", std::string(answer)}}})},
      {"stop_reason", "end_turn"},
      {"usage", JsonValue{{"input_tokens", input_tokens}, {"output_tokens", output_tokens}}}});
}

std::string openai_reply_body(std::string_view answer, std::string_view model,
                              std::int64_t prompt_tokens, std::int64_t completion_tokens) {
  const JsonValue message{
      {"role", "assistant"}, {"content", std::string(answer)}, {"refusal", nullptr}};
  return json_text(JsonValue{
      {"id", "chatcmpl-test"},
      {"object", "chat.completion"},
      {"model", std::string(model)},
      {"choices", JsonValue::array(
                      {JsonValue{{"index", 0}, {"message", message}, {"finish_reason", "stop"}}})},
      {"usage",
       JsonValue{{"prompt_tokens", prompt_tokens}, {"completion_tokens", completion_tokens}}}});
}

}  // namespace marrowin::testing
