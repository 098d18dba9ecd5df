// HTTP/1.1 requests as the loopback server reads them from a connection.
//
// Every other program on the machine can connect to the server, so the
// reader is strict: what two readers might frame or read differently is
// refused instead of guessed at. A body must have a Content-Length (no
// chunked uploads); header lines may not be folded, nor have blanks before
// their colon, nor end in a CR without its LF; an HTTP/1.1 request must
// name its Host; and a field that the server decides on (Host, Origin,
// Sec-Fetch-Site, Authorization, Content-Length) may appear only once.
//
// The reader is also frugal, since the server holds one per connection: a
// body goes straight into a buffer of its declared size, which leaves with
// the request, and a reader that holds nothing gives its buffer back.
//
//   RequestReader reader(RequestLimits{});
//   reader.append(bytes_from_the_socket);
//   auto next = reader.take_request();  // a fault, nothing yet, or a request
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/result.h"
#include "core/http/http_header.h"

namespace marrowin {

enum class HttpVersion { Http10, Http11 };

struct IncomingRequest {
  std::string method;
  std::string target;  // the path and any query, as sent
  HttpVersion version = HttpVersion::Http11;
  std::vector<HttpHeader> headers;
  std::string body;
  // Whether the client may send another request on the connection.
  bool keep_alive = true;

  std::string_view path() const;
  // The value of the first parameter of that name in the query, as sent.
  std::optional<std::string_view> query_value(std::string_view name) const;
  // The value of the first field of that name, in any case.
  std::optional<std::string_view> header(std::string_view name) const;
  // The memory the request takes up, by the capacity of its parts.
  std::size_t held_bytes() const;
};

// Why the bytes of a connection cannot be answered, as HTTP statuses.
enum class RequestFault {
  BadRequest = 400,
  LengthRequired = 411,
  BodyTooLarge = 413,
  ExpectationFailed = 417,
  HeadTooLarge = 431,
};

struct RequestLimits {
  std::size_t max_head_bytes = 64 * 1024;
  // Each field costs more once read than its line did; browsers send a few
  // dozen at most.
  std::size_t max_fields = 100;
  std::size_t max_body_bytes = 16 * 1024 * 1024;
};

// Gathers the bytes of one connection and takes whole requests out of them,
// one at a time; the bytes after a request stay for the next.
class RequestReader {
 public:
  explicit RequestReader(RequestLimits limits) : limits_(limits) {}

  void append(std::string_view bytes);

  // The next request once all of it has arrived, nothing while it has not.
  [[nodiscard]] Result<std::optional<IncomingRequest>, RequestFault> take_request();

  // True once for a request whose client waits to be told to go on before
  // it sends its body ("Expect: 100-continue"), as soon as its head has
  // been taken in and while its body has yet to come.
  bool take_continue_expected() { return std::exchange(continue_expected_, false); }

  // The head of the request whose body is still arriving, if any: what a
  // caller may judge before the body comes.
  const IncomingRequest* pending_head() const { return head_ ? &*head_ : nullptr; }

  // The bytes that have arrived and are not yet part of a request taken.
  std::size_t buffered() const { return bytes_.size() + body_.size(); }

  // The memory the reader holds, by capacity: buffers and the head whose
  // body is still arriving.
  std::size_t held_bytes() const;

  // About how much more memory appending `count` bytes may take: what a
  // caller that keeps its readers within a budget makes room for first.
  std::size_t growth_to_take(std::size_t count) const;

 private:
  void start_body();
  void append_to_bytes(std::string_view bytes);

  RequestLimits limits_;
  // The head still arriving; once it has been read, what came after it:
  // the start of its body until more arrives, then the next request.
  std::string bytes_;
  // Where the search for the end of the head goes on when more arrives.
  std::size_t searched_ = 0;
  // The head of the request whose body is still arriving, and the size it
  // declares; once more than the head's own read has come, the body in a
  // buffer of that size.
  std::optional<IncomingRequest> head_;
  std::size_t body_size_ = 0;
  bool body_started_ = false;
  std::string body_;
  bool continue_expected_ = false;
};

// Whether the request's Accept-Encoding takes `coding` ("br"): named, or
// covered by "*", and not with a weight of 0.
bool accepts_content_coding(const IncomingRequest& request, std::string_view coding);

}  // namespace marrowin
