// A loopback HTTP server that stands in for an AI provider in tests.
//
// It listens on 127.0.0.1 at a free port, records every request (method,
// path, headers, body) and answers with the scripted replies in the order
// they were queued; with none left it answers 500. A reply may be held back
// until the test releases it, to show the client's deadline. The builders
// below give the success bodies of both wire forms:
//
//   FakeAiServer server;
//   server.reply({.body = anthropic_reply_body(R"({"ok":true})")});
//   config.base_url = server.base_url();
//   auto reply = ai_complete(*client, config, request, "key");
//   server.requests()[0].path;  // "/v1/messages"
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace marrowin::testing {

struct RecordedAiRequest {
  std::string method;
  std::string path;
  // Names in lower case; a repeated header keeps its last value.
  std::map<std::string, std::string> headers;
  std::string body;

  std::optional<std::string> header(std::string_view name) const;
};

struct ScriptedReply {
  int status = 200;
  std::string body;
  std::string content_type = "application/json";
  // Extra headers, such as a redirect's Location.
  std::map<std::string, std::string> headers;
  // Answer only once the test calls release_held().
  bool held = false;
};

class FakeAiServer {
 public:
  // Each request it holds takes one of its threads; a test that makes
  // more wait at once than the server library's default asks for more.
  explicit FakeAiServer(std::size_t threads = 0);
  ~FakeAiServer();
  FakeAiServer(const FakeAiServer&) = delete;
  FakeAiServer& operator=(const FakeAiServer&) = delete;

  // "http://127.0.0.1:{port}" followed by the prefix.
  std::string base_url(std::string_view prefix = "") const;
  std::uint16_t port() const { return port_; }

  void reply(ScriptedReply scripted);
  std::vector<RecordedAiRequest> requests() const;
  void release_held();

 private:
  // Records the request and picks its reply, waiting if the reply is held.
  ScriptedReply serve(const RecordedAiRequest& request);

  std::unique_ptr<httplib::Server> server_;
  std::uint16_t port_ = 0;
  std::thread listener_;
  mutable std::mutex mutex_;
  std::condition_variable released_cv_;
  bool released_ = false;
  std::vector<ScriptedReply> script_;
  std::size_t next_reply_ = 0;
  std::vector<RecordedAiRequest> requests_;
};

// A messages reply whose one text block holds `answer`.
std::string anthropic_reply_body(std::string_view answer, std::string_view model = "claude-test",
                                 std::int64_t input_tokens = 11, std::int64_t output_tokens = 7);

// A chat-completions reply whose first choice holds `answer`.
std::string openai_reply_body(std::string_view answer, std::string_view model = "gpt-test",
                              std::int64_t prompt_tokens = 13, std::int64_t completion_tokens = 5);

}  // namespace marrowin::testing
