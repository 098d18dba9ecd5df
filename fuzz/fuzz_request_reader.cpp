// The loopback server's request reader: the same bytes make the same
// requests, or end in the same fault, whether they arrive whole or in
// pieces; a body is as long as its head says; and no piece makes the
// reader take more memory than it said it might. The input's first byte
// says how many of the bytes after it are piece sizes (none: a byte at a
// time); the rest is what a connection sends.
#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "apps/desktop/src/front_doors/serve/incoming_request.h"
#include "fuzz/fuzz_check.h"

namespace {

using marrowin::IncomingRequest;
using marrowin::RequestFault;
using marrowin::fuzz::check;

constexpr marrowin::RequestLimits kLimits{
    .max_head_bytes = 512, .max_fields = 16, .max_body_bytes = 4096};

struct Reading {
  std::vector<IncomingRequest> requests;
  std::optional<RequestFault> fault;
};

Reading read_pieces(std::span<const std::string_view> pieces) {
  Reading reading;
  marrowin::RequestReader reader(kLimits);
  for (const auto piece : pieces) {
    const std::size_t held = reader.held_bytes();
    const std::size_t allowed = reader.growth_to_take(piece.size());
    reader.append(piece);
    check(reader.held_bytes() <= held + allowed, "an append takes no more than the reader said");
    for (;;) {
      auto next = reader.take_request();
      if (!next) {
        reading.fault = next.error();
        return reading;
      }
      if (!*next)
        break;
      reading.requests.push_back(std::move(**next));
    }
  }
  return reading;
}

bool same_fields(const IncomingRequest& a, const IncomingRequest& b) {
  return std::ranges::equal(a.headers, b.headers, [](const auto& x, const auto& y) {
    return x.name == y.name && x.value == y.value;
  });
}

bool same_request(const IncomingRequest& a, const IncomingRequest& b) {
  return a.method == b.method && a.target == b.target && a.version == b.version &&
         a.keep_alive == b.keep_alive && a.body == b.body && same_fields(a, b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0)
    return 0;
  const std::size_t size_count = std::min<std::size_t>(data[0] % 16, size - 1);
  const std::span<const std::uint8_t> sizes(data + 1, size_count);
  const std::string_view bytes =
      marrowin::fuzz::as_text(data + 1 + size_count, size - 1 - size_count);

  std::vector<std::string_view> pieces;
  for (std::size_t at = 0, turn = 0; at < bytes.size(); ++turn) {
    const std::size_t length = sizes.empty() ? 1 : 1 + sizes[turn % sizes.size()];
    pieces.push_back(bytes.substr(at, length));
    at += length;
  }
  const std::string_view whole[] = {bytes};
  const Reading at_once = read_pieces(whole);
  const Reading in_pieces = read_pieces(pieces);

  check(at_once.fault == in_pieces.fault, "bytes in pieces end as the same bytes at once do");
  check(std::ranges::equal(at_once.requests, in_pieces.requests, same_request),
        "bytes in pieces make the requests that the same bytes at once make");
  for (const auto& request : at_once.requests) {
    const auto length = request.header("content-length");
    check(request.body.size() == (length ? std::stoul(std::string(*length)) : 0),
          "a body is as long as its head says");
  }
  return 0;
}
