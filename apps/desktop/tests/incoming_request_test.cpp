// Reading requests from the bytes of a connection.
#include "apps/desktop/src/front_doors/serve/incoming_request.h"

#include <gtest/gtest.h>

namespace marrowin {
namespace {

constexpr RequestLimits kLimits{.max_head_bytes = 256, .max_fields = 8, .max_body_bytes = 64};

std::string repeated(std::string_view text, std::size_t times) {
  std::string all;
  for (std::size_t i = 0; i < times; ++i)
    all += text;
  return all;
}

Result<std::optional<IncomingRequest>, RequestFault> read_one(std::string_view bytes) {
  RequestReader reader(kLimits);
  reader.append(bytes);
  return reader.take_request();
}

TEST(IncomingRequest, ReadsTheRequestLineFieldsAndBody) {
  auto read = read_one(
      "\r\nPOST /bridge/invoke?x=1 HTTP/1.1\r\nHost: 127.0.0.1:4823\r\n"
      "X-Blank:   padded value\t\r\nContent-Length: 4\r\n\r\nbodyNEXT");
  ASSERT_TRUE(read.has_value());
  ASSERT_TRUE(read->has_value());
  const IncomingRequest& request = **read;
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.target, "/bridge/invoke?x=1");
  EXPECT_EQ(request.path(), "/bridge/invoke");
  EXPECT_EQ(request.header("host"), "127.0.0.1:4823");
  EXPECT_EQ(request.header("X-BLANK"), "padded value");
  EXPECT_EQ(request.header("Origin"), std::nullopt);
  EXPECT_EQ(request.body, "body");
  EXPECT_TRUE(request.keep_alive);
}

TEST(IncomingRequest, FindsAParameterOfTheQuery) {
  struct Case {
    std::string target;
    std::optional<std::string_view> token;
  };
  const Case cases[] = {
      {"/?token=abc", "abc"},    {"/settings?view=2&token=abc&token=def", "abc"},
      {"/?token=", ""},          {"/?tokens=abc&xtoken=abc", std::nullopt},
      {"/?token", std::nullopt}, {"/token=abc", std::nullopt},
  };
  for (const auto& c : cases) {
    IncomingRequest request;
    request.target = c.target;
    EXPECT_EQ(request.query_value("token"), c.token) << c.target;
  }
}

TEST(IncomingRequest, KeepsTheConnectionAsTheVersionAndConnectionFieldSay) {
  struct Case {
    std::string_view bytes;
    bool keep_alive;
  };
  const Case cases[] = {
      {"GET / HTTP/1.1\r\nHost: a\r\n\r\n", true},
      {"GET / HTTP/1.1\r\nHost: a\r\nConnection: Close\r\n\r\n", false},
      {"GET / HTTP/1.1\r\nHost: a\r\nConnection: upgrade, close\r\n\r\n", false},
      {"GET / HTTP/1.0\r\n\r\n", false},
      {"GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\n", true},
      {"GET / HTTP/1.1\nHost: a\nConnection: close\n\n", false},
  };
  for (const auto& c : cases) {
    auto read = read_one(c.bytes);
    ASSERT_TRUE(read.has_value() && read->has_value()) << c.bytes;
    EXPECT_EQ((*read)->keep_alive, c.keep_alive) << c.bytes;
  }
}

TEST(IncomingRequest, RefusesWhatTwoReadersCouldReadTwoWays) {
  struct Case {
    const char* name;
    std::string bytes;
    RequestFault fault;
  };
  const Case cases[] = {
      {"two Host fields", "GET / HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n", RequestFault::BadRequest},
      {"two Origin fields",
       "GET / HTTP/1.1\r\nHost: a\r\nOrigin: http://a\r\norigin: http://a\r\n\r\n",
       RequestFault::BadRequest},
      {"two Authorization fields",
       "GET / HTTP/1.1\r\nHost: a\r\nAuthorization: Bearer a\r\nAuthorization: Bearer b\r\n\r\n",
       RequestFault::BadRequest},
      {"two Sec-Fetch-Site fields",
       "GET / HTTP/1.1\r\nHost: a\r\nSec-Fetch-Site: same-origin\r\nSec-Fetch-Site: "
       "cross-site\r\n\r\n",
       RequestFault::BadRequest},
      {"two lengths",
       "POST / HTTP/1.1\r\nHost: a\r\nContent-Length: 1\r\nContent-Length: 1\r\n\r\nx",
       RequestFault::BadRequest},
      {"a blank before the colon", "GET / HTTP/1.1\r\nHost : a\r\n\r\n", RequestFault::BadRequest},
      {"a folded line", "GET / HTTP/1.1\r\nHost: a\r\nX-A: 1\r\n 2\r\n\r\n",
       RequestFault::BadRequest},
      {"a control in a value",
       "GET / HTTP/1.1\r\nHost: a\r\nX-A: 1\x01"
       "2\r\n\r\n",
       RequestFault::BadRequest},
      {"no colon", "GET / HTTP/1.1\r\nHost\r\n\r\n", RequestFault::BadRequest},
      {"an absolute target", "GET http://a/ HTTP/1.1\r\nHost: a\r\n\r\n", RequestFault::BadRequest},
      {"a space in the target", "GET /a b HTTP/1.1\r\nHost: a\r\n\r\n", RequestFault::BadRequest},
      {"another version", "GET / HTTP/2.0\r\n\r\n", RequestFault::BadRequest},
      {"no version", "GET /\r\n\r\n", RequestFault::BadRequest},
      {"a length that is no number", "POST / HTTP/1.1\r\nHost: a\r\nContent-Length: +4\r\n\r\n",
       RequestFault::BadRequest},
      {"a chunked body", "POST / HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n",
       RequestFault::LengthRequired},
      {"a body over the limit", "POST / HTTP/1.1\r\nHost: a\r\nContent-Length: 65\r\n\r\n",
       RequestFault::BodyTooLarge},
      {"a length past any size",
       "POST / HTTP/1.1\r\nHost: a\r\nContent-Length: 99999999999999999999999\r\n\r\n",
       RequestFault::BodyTooLarge},
      {"a head over the limit", "GET / HTTP/1.1\r\nX-A: " + std::string(300, 'a'),
       RequestFault::HeadTooLarge},
      {"no Host in HTTP/1.1", "GET / HTTP/1.1\r\nX-A: 1\r\n\r\n", RequestFault::BadRequest},
      {"a line ended by a CR alone", "GET / HTTP/1.1\rHost: a\r\r", RequestFault::BadRequest},
      {"a CR alone before a line's end", "GET / HTTP/1.1\r\nHost: a\r\r\n\r\n",
       RequestFault::BadRequest},
      {"a CR alone before the request", "\rGET / HTTP/1.1\r\nHost: a\r\n\r\n",
       RequestFault::BadRequest},
      {"an expectation other than to continue",
       "POST / HTTP/1.1\r\nHost: a\r\nExpect: 200-ok\r\nContent-Length: 1\r\n\r\n",
       RequestFault::ExpectationFailed},
      {"more fields than allowed",
       "GET / HTTP/1.1\r\nHost: a\r\n" + repeated("X: 1\r\n", 8) + "\r\n",
       RequestFault::HeadTooLarge},
  };
  for (const auto& c : cases) {
    auto read = read_one(c.bytes);
    ASSERT_FALSE(read.has_value()) << c.name;
    EXPECT_EQ(read.error(), c.fault) << c.name;
  }
}

// A head that arrives a byte at a time is a request only with its last
// byte, and a body only once all of it is there; what comes after stays for
// the next request.
TEST(IncomingRequest, TakesWholeRequestsOneAtATime) {
  const std::string first = "POST /a HTTP/1.1\r\nHost: a\r\nContent-Length: 3\r\n\r\nabc";
  const std::string second = "GET /b HTTP/1.1\nHost: a\n\n";
  RequestReader reader(kLimits);
  for (std::size_t i = 0; i + 1 < first.size(); ++i) {
    reader.append(first.substr(i, 1));
    auto read = reader.take_request();
    ASSERT_TRUE(read.has_value()) << i;
    EXPECT_FALSE(read->has_value()) << i;
  }
  reader.append(first.substr(first.size() - 1) + second);
  auto a = reader.take_request();
  ASSERT_TRUE(a.has_value() && a->has_value());
  EXPECT_EQ((*a)->body, "abc");
  EXPECT_EQ(reader.buffered(), second.size());
  auto b = reader.take_request();
  ASSERT_TRUE(b.has_value() && b->has_value());
  EXPECT_EQ((*b)->target, "/b");
  EXPECT_EQ(reader.buffered(), 0u);
}

// A client that asks to be told before it sends its body is told once, as
// soon as the head is in, and only while the body has yet to come; an
// HTTP/1.0 client's expectation is ignored.
TEST(IncomingRequest, AsksToTellOnlyAClientThatWaitsToSendItsBody) {
  struct Case {
    const char* name;
    std::string bytes;
    bool told;
  };
  const std::string head = "POST / HTTP/1.1\r\nHost: a\r\nContent-Length: 4\r\n";
  const Case cases[] = {
      {"a client that waits", head + "Expect: 100-continue\r\n\r\n", true},
      {"in any case", head + "Expect: 100-Continue\r\n\r\n", true},
      {"a body that came with the head", head + "Expect: 100-continue\r\n\r\nbody", false},
      {"no body", "POST / HTTP/1.1\r\nHost: a\r\nExpect: 100-continue\r\n\r\n", false},
      {"HTTP/1.0", "POST / HTTP/1.0\r\nExpect: 100-continue\r\nContent-Length: 4\r\n\r\n", false},
      {"no expectation", head + "\r\n", false},
  };
  for (const auto& c : cases) {
    RequestReader reader(kLimits);
    reader.append(c.bytes);
    ASSERT_TRUE(reader.take_request().has_value()) << c.name;
    EXPECT_EQ(reader.take_continue_expected(), c.told) << c.name;
    EXPECT_FALSE(reader.take_continue_expected()) << c.name;
  }
}

// A body arrives into a buffer of its declared size that leaves with the
// request, never into a second copy, and a reader left with nothing gives
// its memory back. No append takes more than the reader said it might.
TEST(IncomingRequest, HandsTheBodyOnAndKeepsNoBufferOnceEmpty) {
  constexpr std::size_t kBody = 1 << 20;
  constexpr std::size_t kPiece = 60'000;
  std::string body(kBody, 'b');
  body.back() = 'e';
  const std::string bytes =
      "POST /a HTTP/1.1\r\nHost: a\r\nContent-Length: " + std::to_string(kBody) + "\r\n\r\n" +
      body + "GET /b HTTP/1.1\r\nHost: a\r\n\r\n";
  RequestReader reader(RequestLimits{});
  std::vector<IncomingRequest> requests;
  for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
    const auto piece = std::string_view(bytes).substr(at, kPiece);
    const std::size_t held = reader.held_bytes();
    const std::size_t allowed = reader.growth_to_take(piece.size());
    reader.append(piece);
    EXPECT_LE(reader.held_bytes(), held + allowed) << at;
    EXPECT_LE(reader.held_bytes(), kBody + 2 * kPiece) << at;
    for (auto next = reader.take_request(); next && *next; next = reader.take_request())
      requests.push_back(std::move(**next));
  }
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_TRUE(requests[0].body == body);
  EXPECT_EQ(requests[1].target, "/b");
  EXPECT_EQ(reader.buffered(), 0u);
  EXPECT_EQ(reader.held_bytes(), 0u);
}

TEST(IncomingRequest, AcceptsACodingThatIsNamedOrCoveredAndNotWeighedZero) {
  struct Case {
    std::vector<std::string> fields;
    bool brotli;
  };
  const Case cases[] = {
      {{"gzip, deflate, br, zstd"}, true},
      {{"BR"}, true},
      {{"gzip", "br"}, true},
      {{"br;q=0.5"}, true},
      {{"gzip, *"}, true},
      {{}, false},
      {{"identity"}, false},
      {{"gzip, br;q=0"}, false},
      {{"br; q=0.000, *"}, false},
      {{"*;q=0"}, false},
      {{"brotli"}, false},
  };
  for (const auto& c : cases) {
    IncomingRequest request;
    for (const auto& field : c.fields)
      request.headers.push_back(HttpHeader{"Accept-Encoding", field});
    EXPECT_EQ(accepts_content_coding(request, "br"), c.brotli)
        << (c.fields.empty() ? "(none)" : c.fields.front());
  }
}

}  // namespace
}  // namespace marrowin
