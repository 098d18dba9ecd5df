/*
 * Writes an answer's head and the chunks of a streamed body as HTTP/1.1 text; the caller queues
 * the body itself.
 */
#include "apps/desktop/src/front_doors/serve/outgoing_response.h"

#include <fmt/format.h>

#include <utility>

namespace marrowin {
namespace {

std::string_view reason_phrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 411:
      return "Length Required";
    case 413:
      return "Payload Too Large";
    case 417:
      return "Expectation Failed";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    // The space before the phrase is still written, as the status line's syntax requires.
    default:
      return "";
  }
}

}  // namespace

void OutgoingResponse::set_header(std::string name, std::string value) {
  headers.push_back(HttpHeader{std::move(name), std::move(value)});
}

std::string response_head(const OutgoingResponse& response, BodyFraming framing, AfterAnswer after,
                          HttpVersion client) {
  std::string head =
      fmt::format("HTTP/1.1 {} {}\r\n", response.status, reason_phrase(response.status));
  for (const auto& field : response.headers)
    head += fmt::format("{}: {}\r\n", field.name, field.value);
  switch (framing) {
    case BodyFraming::Length:
      // Counts the body even when the caller leaves it out, as the gate does for HEAD.
      head += fmt::format("Content-Length: {}\r\n", response.body_bytes().size());
      break;
    case BodyFraming::Chunked:
      head += "Transfer-Encoding: chunked\r\n";
      break;
    // No field announces the end here, so the caller must pair this framing with
    // AfterAnswer::Close.
    case BodyFraming::UntilClose:
      break;
  }
  // HTTP/1.1 connections stay open by default, so only closing, or staying open for HTTP/1.0,
  // needs saying.
  if (after == AfterAnswer::Close)
    head += "Connection: close\r\n";
  else if (client == HttpVersion::Http10)
    head += "Connection: keep-alive\r\n";
  head += "\r\n";
  return head;
}

std::string body_chunk(std::string_view bytes) {
  // The size is in hexadecimal: 26 bytes start with "1a". Empty input gives "0\r\n\r\n", which
  // ends the body, so it must not be passed midway.
  return fmt::format("{:x}\r\n{}\r\n", bytes.size(), bytes);
}

}  // namespace marrowin
