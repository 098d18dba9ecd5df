// HTTP/1.1 requests as the loopback server reads them from a connection.
//
// Every other program on the machine can connect to the server, so the
// reader is strict: what two readers might frame or read differently is
// refused instead of guessed at. A body must have a Content-Length (no
// chunked uploads); header lines may not be folded, nor have blanks before
// their colon; and a field that the server decides on (Host, Origin,
// Sec-Fetch-Site, Authorization, Content-Length) may appear only once.
//
//   RequestReader reader(RequestLimits{});
//   reader.append(bytes_from_the_socket);
//   auto next = reader.take_request();  // a fault, nothing yet, or a request
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/result.h"
#include "core/http/http_header.h"

namespace marrowin {

struct IncomingRequest {
  std::string method;
  std::string target;  // the path and any query, as sent
  std::vector<HttpHeader> headers;
  std::string body;
  // Whether the client may send another request on the connection.
  bool keep_alive = true;

  std::string_view path() const;
  // The value of the first parameter of that name in the query, as sent.
  std::optional<std::string_view> query_value(std::string_view name) const;
  // The value of the first field of that name, in any case.
  std::optional<std::string_view> header(std::string_view name) const;
};

// Why the bytes of a connection cannot be answered, as HTTP statuses.
enum class RequestFault {
  BadRequest = 400,
  LengthRequired = 411,
  BodyTooLarge = 413,
  HeadTooLarge = 431,
};

struct RequestLimits {
  std::size_t max_head_bytes = 64 * 1024;
  std::size_t max_body_bytes = 16 * 1024 * 1024;
};

// Gathers the bytes of one connection and takes whole requests out of them,
// one at a time; the bytes after a request stay for the next.
class RequestReader {
 public:
  explicit RequestReader(RequestLimits limits) : limits_(limits) {}

  void append(std::string_view bytes) { bytes_.append(bytes); }

  // The next request once all of it has arrived, nothing while it has not.
  [[nodiscard]] Result<std::optional<IncomingRequest>, RequestFault> take_request();

  // What the reader holds: the request still arriving and what came after.
  std::size_t buffered() const { return bytes_.size(); }

 private:
  RequestLimits limits_;
  std::string bytes_;
  // Where the search for the end of the head goes on when more arrives.
  std::size_t searched_ = 0;
  // The head of the request whose body is still arriving, and its size.
  std::optional<IncomingRequest> head_;
  std::size_t head_size_ = 0;
  std::size_t body_size_ = 0;
};

// Whether the request's Accept-Encoding takes `coding` ("br"): named, or
// covered by "*", and not with a weight of 0.
bool accepts_content_coding(const IncomingRequest& request, std::string_view coding);

}  // namespace marrowin
