// The loopback server's workers outlive a handler that throws: the request
// is answered 500 with a sentence that tells nothing of the fault, and the
// next requests are served as before. A stop lets the requests the workers
// were handed answer first.
#include "apps/desktop/src/front_doors/serve/gated_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <stdexcept>
#include <thread>

namespace marrowin {
namespace {

TEST(GatedServer, AHandlerThatThrowsIsAnswered500AndServingGoesOn) {
  constexpr std::size_t kWorkers = 2;
  GatedServer server(GateLimits{}, kWorkers);
  const auto port = server.listen(0, "the-token");
  ASSERT_TRUE(port) << port.error();
  std::thread serving([&server] {
    (void)server.run([](IncomingRequest request, Responder responder) {
      const std::string_view path = request.path();
      if (path == "/answered-then-threw")
        responder.answer(OutgoingResponse{.status = 200, .body = "first"});
      if (path != "/fine")
        throw std::runtime_error("secret internals at /home/user");
      responder.answer(OutgoingResponse{.status = 200, .body = "fine"});
    });
  });

  httplib::Client client("127.0.0.1", *port);
  // More throws than there are workers: each would have ended one.
  for (std::size_t i = 0; i < 3 * kWorkers; ++i) {
    const auto failed = client.Get("/threw");
    ASSERT_TRUE(failed) << "no answer after " << i << " throws";
    EXPECT_EQ(failed->status, 500);
    EXPECT_EQ(failed->body, "The server could not answer this request.");
    EXPECT_EQ(failed->get_header_value("Content-Type"), "text/plain; charset=utf-8");
  }
  const auto first = client.Get("/answered-then-threw");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->status, 200);
  EXPECT_EQ(first->body, "first");
  const auto fine = client.Get("/fine");
  ASSERT_TRUE(fine);
  EXPECT_EQ(fine->body, "fine");

  server.stop();
  serving.join();
}

// Here the handler stops the server before it answers, as serve's handler
// does when the stop begins just as a call arrives.
TEST(GatedServer, ARequestHandedOnBeforeTheStopIsAnswered) {
  GatedServer server(GateLimits{}, 2);
  const auto port = server.listen(0, "the-token");
  ASSERT_TRUE(port) << port.error();
  std::thread serving([&server] {
    (void)server.run([&server](IncomingRequest, Responder responder) {
      server.stop();
      responder.answer(OutgoingResponse{.status = 200, .body = "answered"});
    });
  });
  httplib::Client client("127.0.0.1", *port);
  const auto answer = client.Get("/");
  serving.join();
  ASSERT_TRUE(answer) << "the connection closed without an answer";
  EXPECT_EQ(answer->body, "answered");
}

}  // namespace
}  // namespace marrowin
