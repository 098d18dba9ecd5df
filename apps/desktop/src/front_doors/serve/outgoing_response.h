// The loopback server's answers and how they are written on the wire.
//
//   OutgoingResponse response{.status = 200};
//   response.set_header("Content-Type", "application/json");
//   response.body = R"({"ok":[]})";
//   send(response_head(response, BodyFraming::Length, AfterAnswer::KeepOpen) + response.body);
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "apps/desktop/src/front_doors/serve/incoming_request.h"
#include "apps/desktop/src/front_doors/serve/streamed_body.h"

namespace marrowin {

struct OutgoingResponse {
  int status = 200;
  std::vector<HttpHeader> headers;
  std::string body;
  // Set for an answer that goes on after it starts: the body is written in
  // chunks as they come from here, and `body` is not used.
  std::shared_ptr<StreamedBody> stream;

  void set_header(std::string name, std::string value);
};

enum class BodyFraming { Length, Chunked };
enum class AfterAnswer { KeepOpen, Close };

// The status line and the fields, with the framing of the body and
// "Connection: close" when the connection ends after the answer.
std::string response_head(const OutgoingResponse& response, BodyFraming framing, AfterAnswer after);

// One chunk of a chunked body; the empty chunk ends the body.
std::string body_chunk(std::string_view bytes);

}  // namespace marrowin
