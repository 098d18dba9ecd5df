#include "apps/desktop/src/front_doors/serve/incoming_request.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "apps/desktop/src/front_doors/serve/byte_budget.h"
#include "core/base/ascii.h"

namespace marrowin {
namespace {

// Fields whose one value the server acts on. Were two copies allowed, one
// layer might read the first and another the last.
constexpr std::array kSingleFields{
    std::string_view("host"), std::string_view("origin"), std::string_view("sec-fetch-site"),
    std::string_view("authorization"), std::string_view("content-length")};

bool is_token_char(char c) {
  return is_ascii_alphanumeric(c) ||
         std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool is_token(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, is_token_char);
}

// A path and query: visible ASCII only, starting with "/".
bool is_origin_form(std::string_view target) {
  return target.starts_with('/') &&
         std::ranges::all_of(target, [](char c) { return c > ' ' && c < '\x7f'; });
}

// Blanks, bytes beyond ASCII and visible characters; no other control.
bool is_field_value(std::string_view value) {
  return std::ranges::none_of(value, [](char c) { return is_ascii_control(c) && c != '\t'; });
}

std::string_view trim_blanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos)
    return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The elements of a comma-separated field value, trimmed, empty ones left out.
std::vector<std::string_view> list_elements(std::string_view value) {
  std::vector<std::string_view> elements;
  for (;;) {
    const auto comma = value.find(',');
    if (const auto element = trim_blanks(value.substr(0, comma)); !element.empty())
      elements.push_back(element);
    if (comma == std::string_view::npos)
      return elements;
    value.remove_prefix(comma + 1);
  }
}

// Clients may send empty lines between requests.
std::size_t leading_empty_lines(std::string_view bytes) {
  std::size_t skipped = 0;
  for (;;) {
    const auto rest = bytes.substr(skipped);
    if (rest.starts_with('\n'))
      skipped += 1;
    else if (rest.starts_with("\r\n"))
      skipped += 2;
    else
      return skipped;
  }
}

// Where the head ends (after its empty line), or nothing yet. Lines may end
// in CRLF or in LF alone; a CR anywhere else is refused at once, since
// readers differ on whether it ends a line. `searched` keeps the place for
// the next call, so a head that arrives a byte at a time is still read once.
Result<std::optional<std::size_t>, RequestFault> find_head_end(std::string_view bytes,
                                                               std::size_t& searched) {
  for (auto at = bytes.find_first_of("\r\n", searched); at != std::string_view::npos;
       at = bytes.find_first_of("\r\n", at + 1)) {
    const auto after = bytes.substr(at + 1);
    if (bytes[at] == '\r') {
      if (after.empty())
        break;  // its LF may be on its way
      if (after.front() != '\n')
        return Err{RequestFault::BadRequest};
      continue;
    }
    if (after.starts_with('\n'))
      return std::optional(at + 2);
    if (after.starts_with("\r\n"))
      return std::optional(at + 3);
  }
  // The last two bytes may still begin the head's end.
  searched = bytes.size() < 2 ? 0 : bytes.size() - 2;
  return std::optional<std::size_t>();
}

// The next line of the head, without its line end.
std::string_view take_line(std::string_view& head) {
  const auto newline = head.find('\n');
  std::string_view line = head.substr(0, newline);
  head.remove_prefix(newline == std::string_view::npos ? head.size() : newline + 1);
  if (line.ends_with('\r'))
    line.remove_suffix(1);
  return line;
}

Result<IncomingRequest, RequestFault> read_request_line(std::string_view line) {
  const auto first_space = line.find(' ');
  const auto last_space = line.rfind(' ');
  if (first_space == std::string_view::npos || first_space == last_space)
    return Err{RequestFault::BadRequest};
  const auto method = line.substr(0, first_space);
  const auto target = line.substr(first_space + 1, last_space - first_space - 1);
  const auto version = line.substr(last_space + 1);
  if (!is_token(method) || !is_origin_form(target) ||
      (version != "HTTP/1.1" && version != "HTTP/1.0")) {
    return Err{RequestFault::BadRequest};
  }
  IncomingRequest request;
  request.method = method;
  request.target = target;
  request.version = version == "HTTP/1.1" ? HttpVersion::Http11 : HttpVersion::Http10;
  return request;
}

Result<HttpHeader, RequestFault> read_field(std::string_view line) {
  const auto colon = line.find(':');
  if (colon == std::string_view::npos)
    return Err{RequestFault::BadRequest};
  // A blank before the colon, or a line folded onto the one before, is
  // read one way by some servers and another way by others.
  const auto name = line.substr(0, colon);
  const auto value = trim_blanks(line.substr(colon + 1));
  if (!is_token(name) || !is_field_value(value))
    return Err{RequestFault::BadRequest};
  return HttpHeader{std::string(name), std::string(value)};
}

bool has_connection_option(const IncomingRequest& request, std::string_view option) {
  for (const auto& field : request.headers) {
    if (!equals_ignoring_ascii_case(field.name, "connection"))
      continue;
    for (const auto element : list_elements(field.value)) {
      if (equals_ignoring_ascii_case(element, option))
        return true;
    }
  }
  return false;
}

std::size_t count_fields(const IncomingRequest& request, std::string_view name) {
  return std::ranges::count_if(request.headers, [&](const HttpHeader& field) {
    return equals_ignoring_ascii_case(field.name, name);
  });
}

// The head up to and with its empty line.
Result<IncomingRequest, RequestFault> read_head(std::string_view head,
                                                const RequestLimits& limits) {
  IncomingRequest request = TRY(read_request_line(take_line(head)));
  for (auto line = take_line(head); !line.empty(); line = take_line(head)) {
    if (request.headers.size() == limits.max_fields)
      return Err{RequestFault::HeadTooLarge};
    request.headers.push_back(TRY(read_field(line)));
  }
  for (const auto name : kSingleFields) {
    if (count_fields(request, name) > 1)
      return Err{RequestFault::BadRequest};
  }
  const bool http11 = request.version == HttpVersion::Http11;
  if (http11 && !request.header("host"))
    return Err{RequestFault::BadRequest};
  // HTTP/1.1 keeps the connection unless told to close; 1.0 the other way.
  request.keep_alive = http11 ? !has_connection_option(request, "close")
                              : has_connection_option(request, "keep-alive");
  return request;
}

// Whether the client waits to be told to go on before it sends its body.
// HTTP/1.0 has no such exchange, so its clients' expectations are ignored;
// an expectation other than that one cannot be met.
Result<bool, RequestFault> expects_continue(const IncomingRequest& request) {
  if (request.version == HttpVersion::Http10)
    return false;
  bool expects = false;
  for (const auto& field : request.headers) {
    if (!equals_ignoring_ascii_case(field.name, "expect"))
      continue;
    for (const auto element : list_elements(field.value)) {
      if (!equals_ignoring_ascii_case(element, "100-continue"))
        return Err{RequestFault::ExpectationFailed};
      expects = true;
    }
  }
  return expects;
}

Result<std::size_t, RequestFault> body_size(const IncomingRequest& head,
                                            const RequestLimits& limits) {
  if (head.header("transfer-encoding"))
    return Err{RequestFault::LengthRequired};
  const auto declared = head.header("content-length");
  if (!declared)
    return std::size_t{0};
  if (declared->empty() || !is_ascii_digits(*declared))
    return Err{RequestFault::BadRequest};
  std::size_t size = 0;
  const auto [end, error] =
      std::from_chars(declared->data(), declared->data() + declared->size(), size);
  if (error != std::errc{} || size > limits.max_body_bytes)
    return Err{RequestFault::BodyTooLarge};
  return size;
}

// Empties a buffer and frees its memory, which clearing alone keeps.
void give_back(std::string& buffer) {
  std::string().swap(buffer);
}

// The capacity a buffer of `size` and `capacity` grows to, doubling, when
// `count` bytes are appended.
std::size_t capacity_to_take(std::size_t size, std::size_t capacity, std::size_t count) {
  const std::size_t needed = size + count;
  return needed <= capacity ? capacity : std::max(needed, 2 * capacity);
}

// What that growth adds to what the buffer has allocated.
std::size_t allocation_growth(std::size_t size, std::size_t capacity, std::size_t count) {
  static const std::size_t kInline = std::string().capacity();
  const auto allocated = [](std::size_t bytes) { return bytes > kInline ? bytes : 0; };
  return allocated(capacity_to_take(size, capacity, count)) - allocated(capacity);
}

// A weight of zero ("q=0", "q=0.000") marks a coding as not acceptable.
bool has_zero_weight(std::string_view parameters) {
  for (;;) {
    const auto semicolon = parameters.find(';');
    const auto parameter = trim_blanks(parameters.substr(0, semicolon));
    if (starts_with_ignoring_ascii_case(parameter, "q=")) {
      const auto weight = parameter.substr(2);
      return weight.starts_with('0') && weight.find_first_not_of("0.") == std::string_view::npos;
    }
    if (semicolon == std::string_view::npos)
      return false;
    parameters.remove_prefix(semicolon + 1);
  }
}

}  // namespace

std::string_view IncomingRequest::path() const {
  return std::string_view(target).substr(0, target.find('?'));
}

std::optional<std::string_view> IncomingRequest::query_value(std::string_view name) const {
  const auto question = target.find('?');
  if (question == std::string::npos)
    return std::nullopt;
  for (auto query = std::string_view(target).substr(question + 1);;) {
    const auto ampersand = query.find('&');
    const auto parameter = query.substr(0, ampersand);
    if (parameter.starts_with(name) && parameter.substr(name.size()).starts_with('='))
      return parameter.substr(name.size() + 1);
    if (ampersand == std::string_view::npos)
      return std::nullopt;
    query.remove_prefix(ampersand + 1);
  }
}

std::optional<std::string_view> IncomingRequest::header(std::string_view name) const {
  for (const auto& field : headers) {
    if (equals_ignoring_ascii_case(field.name, name))
      return std::string_view(field.value);
  }
  return std::nullopt;
}

std::size_t IncomingRequest::held_bytes() const {
  std::size_t held = allocated_bytes(method) + allocated_bytes(target) + allocated_bytes(body) +
                     headers.capacity() * sizeof(HttpHeader);
  for (const auto& field : headers)
    held += allocated_bytes(field.name) + allocated_bytes(field.value);
  return held;
}

void RequestReader::append(std::string_view bytes) {
  if (head_ && (body_started_ ? body_.size() : bytes_.size()) < body_size_) {
    if (!body_started_)
      start_body();
    const std::size_t into_body = std::min(bytes.size(), body_size_ - body_.size());
    body_.append(bytes.substr(0, into_body));
    bytes.remove_prefix(into_body);
  }
  append_to_bytes(bytes);
}

// The body gets a buffer of its declared size, which leaves with the
// request; what came with the head moves into it.
void RequestReader::start_body() {
  body_.reserve(body_size_);
  const std::size_t early = std::min(bytes_.size(), body_size_);
  body_.append(bytes_, 0, early);
  bytes_.erase(0, early);
  if (bytes_.empty())
    give_back(bytes_);
  body_started_ = true;
}

// Doubling, so that a head that arrives a byte at a time is copied only a
// few times.
void RequestReader::append_to_bytes(std::string_view bytes) {
  if (bytes.empty())
    return;
  bytes_.reserve(capacity_to_take(bytes_.size(), bytes_.capacity(), bytes.size()));
  bytes_.append(bytes);
}

Result<std::optional<IncomingRequest>, RequestFault> RequestReader::take_request() {
  if (!head_) {
    if (const auto skipped = leading_empty_lines(bytes_); skipped > 0) {
      bytes_.erase(0, skipped);
      searched_ = 0;
    }
    const auto window = std::string_view(bytes_).substr(0, limits_.max_head_bytes);
    const auto head_end = TRY(find_head_end(window, searched_));
    if (!head_end) {
      if (bytes_.size() >= limits_.max_head_bytes)
        return Err{RequestFault::HeadTooLarge};
      return std::optional<IncomingRequest>();
    }
    IncomingRequest head = TRY(read_head(window.substr(0, *head_end), limits_));
    body_size_ = TRY(body_size(head, limits_));
    const bool expects = TRY(expects_continue(head));
    bytes_.erase(0, *head_end);
    searched_ = 0;
    head_ = std::move(head);
    body_started_ = false;
    continue_expected_ = expects && bytes_.size() < body_size_;
  }
  if ((body_started_ ? body_.size() : bytes_.size()) < body_size_)
    return std::optional<IncomingRequest>();
  IncomingRequest request = std::move(*head_);
  head_.reset();
  continue_expected_ = false;
  if (body_started_) {
    request.body = std::exchange(body_, {});
  } else {
    request.body = bytes_.substr(0, body_size_);
    bytes_.erase(0, body_size_);
  }
  if (bytes_.empty())
    give_back(bytes_);
  return std::optional<IncomingRequest>(std::move(request));
}

std::size_t RequestReader::held_bytes() const {
  return allocated_bytes(bytes_) + allocated_bytes(body_) + (head_ ? head_->held_bytes() : 0);
}

std::size_t RequestReader::growth_to_take(std::size_t count) const {
  const auto next_request_growth = [&](std::size_t into_body) {
    return allocation_growth(bytes_.size(), bytes_.capacity(), count - into_body);
  };
  if (!head_)
    return next_request_growth(0);
  if (body_started_)
    return next_request_growth(std::min(count, body_size_ - body_.size()));
  if (bytes_.size() >= body_size_)
    return next_request_growth(0);
  // The body moves into a buffer of its own, and the buffer it leaves is
  // given back and started anew with the next request's bytes.
  const std::size_t fresh = std::string().capacity();
  const std::size_t into_body = std::min(count, body_size_ - bytes_.size());
  const std::size_t grown =
      allocation_growth(0, fresh, body_size_) + allocation_growth(0, fresh, count - into_body);
  return grown - std::min(grown, allocated_bytes(bytes_));
}

bool accepts_content_coding(const IncomingRequest& request, std::string_view coding) {
  std::optional<bool> named;
  std::optional<bool> any;
  for (const auto& field : request.headers) {
    if (!equals_ignoring_ascii_case(field.name, "accept-encoding"))
      continue;
    for (const auto element : list_elements(field.value)) {
      const auto semicolon = element.find(';');
      const auto name = trim_blanks(element.substr(0, semicolon));
      const bool acceptable =
          semicolon == std::string_view::npos || !has_zero_weight(element.substr(semicolon + 1));
      if (equals_ignoring_ascii_case(name, coding))
        named = acceptable;
      else if (name == "*")
        any = acceptable;
    }
  }
  return named.value_or(any.value_or(false));
}

}  // namespace marrowin
