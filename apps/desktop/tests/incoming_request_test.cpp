// Reading requests from the bytes of a connection.
#include "apps/desktop/src/front_doors/serve/incoming_request.h"

#include <gtest/gtest.h>

namespace marrowin {
namespace {

constexpr RequestLimits kLimits{.max_head_bytes = 256, .max_body_bytes = 64};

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
      {"GET / HTTP/1.1\r\n\r\n", true},
      {"GET / HTTP/1.1\r\nConnection: Close\r\n\r\n", false},
      {"GET / HTTP/1.1\r\nConnection: upgrade, close\r\n\r\n", false},
      {"GET / HTTP/1.0\r\n\r\n", false},
      {"GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\n", true},
      {"GET / HTTP/1.1\nConnection: close\n\n", false},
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
      {"two Origin fields", "GET / HTTP/1.1\r\nOrigin: http://a\r\norigin: http://a\r\n\r\n",
       RequestFault::BadRequest},
      {"two Authorization fields",
       "GET / HTTP/1.1\r\nAuthorization: Bearer a\r\nAuthorization: Bearer b\r\n\r\n",
       RequestFault::BadRequest},
      {"two Sec-Fetch-Site fields",
       "GET / HTTP/1.1\r\nSec-Fetch-Site: same-origin\r\nSec-Fetch-Site: cross-site\r\n\r\n",
       RequestFault::BadRequest},
      {"two lengths", "POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 1\r\n\r\nx",
       RequestFault::BadRequest},
      {"a blank before the colon", "GET / HTTP/1.1\r\nHost : a\r\n\r\n", RequestFault::BadRequest},
      {"a folded line", "GET / HTTP/1.1\r\nX-A: 1\r\n 2\r\n\r\n", RequestFault::BadRequest},
      {"a control in a value", "GET / HTTP/1.1\r\nX-A: 1\r2\r\n\r\n", RequestFault::BadRequest},
      {"no colon", "GET / HTTP/1.1\r\nHost\r\n\r\n", RequestFault::BadRequest},
      {"an absolute target", "GET http://a/ HTTP/1.1\r\n\r\n", RequestFault::BadRequest},
      {"a space in the target", "GET /a b HTTP/1.1\r\n\r\n", RequestFault::BadRequest},
      {"another version", "GET / HTTP/2.0\r\n\r\n", RequestFault::BadRequest},
      {"no version", "GET /\r\n\r\n", RequestFault::BadRequest},
      {"a length that is no number", "POST / HTTP/1.1\r\nContent-Length: +4\r\n\r\n",
       RequestFault::BadRequest},
      {"a chunked body", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n",
       RequestFault::LengthRequired},
      {"a body over the limit", "POST / HTTP/1.1\r\nContent-Length: 65\r\n\r\n",
       RequestFault::BodyTooLarge},
      {"a length past any size",
       "POST / HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n",
       RequestFault::BodyTooLarge},
      {"a head over the limit", "GET / HTTP/1.1\r\nX-A: " + std::string(300, 'a'),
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
  const std::string first = "POST /a HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc";
  const std::string second = "GET /b HTTP/1.1\n\n";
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
