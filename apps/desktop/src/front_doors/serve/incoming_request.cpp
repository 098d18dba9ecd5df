#include "apps/desktop/src/front_doors/serve/incoming_request.h"

#include <algorithm>
#include <array>
#include <charconv>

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

// Where the head ends (after its empty line), or nothing yet. Lines may end
// in CRLF or in LF alone. `searched` keeps the place for the next call, so
// a head that arrives a byte at a time is still read once.
std::optional<std::size_t> find_head_end(std::string_view bytes, std::size_t& searched) {
  for (auto newline = bytes.find('\n', searched); newline != std::string_view::npos;
       newline = bytes.find('\n', newline + 1)) {
    std::size_t next = newline + 1;
    if (next < bytes.size() && bytes[next] == '\r')
      ++next;
    if (next >= bytes.size()) {
      searched = newline;
      return std::nullopt;
    }
    if (bytes[next] == '\n')
      return next + 1;
  }
  searched = bytes.size();
  return std::nullopt;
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
  request.keep_alive = version == "HTTP/1.1";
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
Result<IncomingRequest, RequestFault> read_head(std::string_view head) {
  IncomingRequest request = TRY(read_request_line(take_line(head)));
  for (auto line = take_line(head); !line.empty(); line = take_line(head))
    request.headers.push_back(TRY(read_field(line)));
  for (const auto name : kSingleFields) {
    if (count_fields(request, name) > 1)
      return Err{RequestFault::BadRequest};
  }
  // HTTP/1.1 keeps the connection unless told to close; 1.0 the other way.
  request.keep_alive = request.keep_alive ? !has_connection_option(request, "close")
                                          : has_connection_option(request, "keep-alive");
  return request;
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

Result<std::optional<IncomingRequest>, RequestFault> RequestReader::take_request() {
  if (!head_) {
    // Clients may send an empty line between requests.
    const auto start = std::min(bytes_.find_first_not_of("\r\n"), bytes_.size());
    if (start > 0) {
      bytes_.erase(0, start);
      searched_ = 0;
    }
    const auto head_end = find_head_end(bytes_, searched_);
    if (head_end ? *head_end > limits_.max_head_bytes : bytes_.size() >= limits_.max_head_bytes)
      return Err{RequestFault::HeadTooLarge};
    if (!head_end)
      return std::optional<IncomingRequest>();
    head_ = TRY(read_head(std::string_view(bytes_).substr(0, *head_end)));
    head_size_ = *head_end;
    body_size_ = TRY(body_size(*head_, limits_));
  }
  if (bytes_.size() - head_size_ < body_size_)
    return std::optional<IncomingRequest>();
  IncomingRequest request = std::move(*head_);
  head_.reset();
  request.body = bytes_.substr(head_size_, body_size_);
  bytes_.erase(0, head_size_ + body_size_);
  searched_ = 0;
  return std::optional<IncomingRequest>(std::move(request));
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
