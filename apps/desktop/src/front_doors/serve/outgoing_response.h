// The loopback server's answers and how they are written on the wire.
//
//   OutgoingResponse response{.status = 200};
//   response.set_header("Content-Type", "application/json");
//   response.body = R"({"ok":[]})";
//   send(response_head(response, BodyFraming::Length, AfterAnswer::KeepOpen,
//                      HttpVersion::Http11) + response.body);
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
  // Set for an answer that goes on after it starts: the body is written as
  // it comes from here, and `body` is not used.
  std::shared_ptr<StreamedBody> stream;
  // Set for a body of bytes that live as long as the program, such as the
  // page's files: every answer sends them from where they are, and `body`
  // is not used.
  std::string_view lasting_body;

  void set_header(std::string name, std::string value);
  std::string_view body_bytes() const { return lasting_body.empty() ? body : lasting_body; }
};

// How the end of the body is told: by its length, by the empty chunk, or,
// for an HTTP/1.0 client that knows no chunks, by closing the connection.
enum class BodyFraming { Length, Chunked, UntilClose };
enum class AfterAnswer { KeepOpen, Close };

// The status line and the fields, with the framing of the body and the
// Connection field that the client's version needs: "close" when the
// connection ends after the answer, and "keep-alive" for an HTTP/1.0 client
// whose connection stays.
std::string response_head(const OutgoingResponse& response, BodyFraming framing, AfterAnswer after,
                          HttpVersion client);

// The interim answer to a client that waits to be told to send its body.
inline constexpr std::string_view kContinueAnswer = "HTTP/1.1 100 Continue\r\n\r\n";

// One chunk of a chunked body; the empty chunk ends the body.
std::string body_chunk(std::string_view bytes);

}  // namespace marrowin
