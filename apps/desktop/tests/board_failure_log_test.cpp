// Why a scan could not reach a board: the board keeps the sentence the user
// has always seen, and marrowin.log says why in plain words, naming the
// board, since `marrowin call` writes nothing else to stderr.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <string>

#include "apps/desktop/tests/call_runner.h"
#include "core/base/unique_fd.h"
#include "sources/testing/fake_provider.h"

namespace marrowin {
namespace {

// A loopback port that refuses connections while the socket stays: bound,
// and so taken by no one else, but not listening.
class RefusingPort {
 public:
  RefusingPort() : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    EXPECT_EQ(::bind(socket_.get(), reinterpret_cast<const sockaddr*>(&address), length), 0);
    EXPECT_EQ(::getsockname(socket_.get(), reinterpret_cast<sockaddr*>(&address), &length), 0);
    port_ = ntohs(address.sin_port);
  }
  int port() const { return port_; }

 private:
  UniqueFd socket_;
  int port_ = 0;
};

// Follows `board`, checks it in a scan that fails and gives the log, having
// seen that the board keeps `sentence` as its last error.
std::string log_of_failed_scan(const CallRunner& runner, const std::string& board,
                               const std::string& sentence) {
  EXPECT_EQ(runner.call("add_board", board).exit_code, 0);
  const CallOutcome scan = runner.call("scan_all");
  EXPECT_EQ(scan.out, "{\"boards\":1,\"fetched\":0,\"new_jobs\":0,\"errors\":1}\n") << scan.err;
  EXPECT_NE(runner.call("list_boards").out.find("\"last_error\":\"" + sentence + "\""),
            std::string::npos);
  return runner.log();
}

TEST(BoardFailureLog, TheLogSaysWhyABoardWasNotReached) {
  testing::FakeProvider fake;
  fake.answer("/v1/boards/acme/jobs", testing::CannedAnswer::json(R"({"jobs":[]})"));
  const RefusingPort refusing;
  const struct {
    const char* name;
    int port;  // where the board's host is routed
    const char* cause;
  } cases[] = {
      // The built-in roots, which the fake's test authority is not among.
      {"an untrusted certificate", fake.port(),
       "the server's certificate is not trusted (SSL certificate problem: "},
      {"a refused connection", refusing.port(), "the connection was refused (Failed to connect"},
  };
  const std::string sentence =
      "error sending request for url (https://boards-api.greenhouse.io/v1/boards/acme/jobs)";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CallRunner runner;
    runner.set_env("MARROWIN_CONNECT_TO", "::127.0.0.1:" + std::to_string(c.port));
    const std::string log = log_of_failed_scan(
        runner, R"({"provider":"greenhouse","slug":"acme","company":"Acme"})", sentence);
    EXPECT_NE(
        log.find("the greenhouse board acme (Acme) was not checked: " + sentence + ": " + c.cause),
        std::string::npos)
        << log;
    // The board's address asks for its content in the query, which the log
    // leaves out like every error text.
    EXPECT_EQ(log.find("content=true"), std::string::npos) << log;
  }
}

// An answer that does not read: the board keeps the sentence, the log adds
// the reader's words, here for a job sent as too short an array of values.
TEST(BoardFailureLog, TheLogSaysWhatInTheAnswerDidNotRead) {
  testing::FakeProvider fake;
  fake.answer("/jobs/api/search",
              testing::CannedAnswer::json(
                  R"({"jobs":[["Designer","Northwind","Full_Time",1,2,"annual","EUR"]]})"));
  CallRunner runner;
  runner.set_env("MARROWIN_CA_BUNDLE", fake.ca_bundle_path().string());
  runner.set_env("MARROWIN_CONNECT_TO", "::127.0.0.1:" + std::to_string(fake.port()));
  const std::string log =
      log_of_failed_scan(runner, R"({"provider":"himalayas","slug":"designer","company":"Design"})",
                         "error decoding response body");
  EXPECT_NE(log.find("the himalayas board designer (Design) was not checked: error decoding "
                     "response body: invalid length 8, expected struct Job with 12 elements"),
            std::string::npos)
      << log;
}

}  // namespace
}  // namespace marrowin
