// `marrowin serve`: bad arguments are refused before it listens anywhere,
// it keeps answering while other local connections hang or listen for
// events, and it sends what it has as it has it.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <thread>

#include "apps/desktop/src/page/embedded_assets.h"
#include "apps/desktop/tests/call_runner.h"

extern char** environ;

namespace marrowin {
namespace {

using namespace std::chrono_literals;

// `marrowin serve` on a free port and a data folder of the test's own,
// stopped with the object; `runner` is a command that runs it, such as
// prlimit with its options.
class ServeProcess {
 public:
  explicit ServeProcess(const std::filesystem::path& data_dir,
                        std::vector<std::string> runner = {}) {
    int out[2];
    if (::pipe(out) != 0)
      return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string data = "MARROWIN_DATA_DIR=" + data_dir.string();
    std::vector<char*> env{const_cast<char*>(data.c_str())};
    for (char** e = environ; *e; ++e)
      env.push_back(*e);
    env.push_back(nullptr);
    runner.insert(runner.end(), {MARROWIN_BINARY, "serve"});
    std::vector<char*> argv;
    for (auto& word : runner)
      argv.push_back(word.data());
    argv.push_back(nullptr);
    const bool spawned =
        ::posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), env.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // "Open Marrowin at http://127.0.0.1:PORT/?token=TOKEN"
    FILE* printed = ::fdopen(out[0], "r");
    char line[512] = "";
    if (spawned && std::fgets(line, sizeof line, printed) != nullptr) {
      const std::string text(line);
      const auto port_at = text.find("127.0.0.1:") + 10;
      port_ = std::stoi(text.substr(port_at));
      const auto token_at = text.find("token=") + 6;
      token_ = text.substr(token_at, text.find('\n') - token_at);
    }
    std::fclose(printed);
  }
  ~ServeProcess() {
    if (pid_ > 0)
      stop_with(SIGTERM);
  }

  // Sends `signal` and waits for the server to end; its exit code, or -1
  // when a signal ended it.
  int stop_with(int signal) {
    ::kill(pid_, signal);
    int status = 0;
    ::waitpid(std::exchange(pid_, -1), &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  int port() const { return port_; }
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string origin() const { return "http://" + host(); }
  std::string authorization() const { return "Bearer " + token_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::string token_;
};

int connect_to(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

struct RawAnswer {
  int status = 0;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

// Reads the answer on `fd` until the server closes the connection, and
// closes it.
RawAnswer answer_until_closed(int fd) {
  RawAnswer answer;
  std::string bytes;
  char chunk[65536];
  for (pollfd ready{.fd = fd, .events = POLLIN}; ::poll(&ready, 1, 5000) == 1;) {
    const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
    if (got <= 0)
      break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(fd);
  const auto head_end = bytes.find("\r\n\r\n");
  if (!bytes.starts_with("HTTP/1.1 ") || head_end == std::string::npos)
    return answer;
  answer.status = std::stoi(bytes.substr(9, 3));
  for (std::size_t line = bytes.find("\r\n") + 2; line < head_end;) {
    const std::size_t end = bytes.find("\r\n", line);
    const std::string field = bytes.substr(line, end - line);
    const std::size_t colon = field.find(':');
    std::string name = field.substr(0, colon);
    for (char& c : name)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    answer.headers[name] = field.substr(field.find_first_not_of(' ', colon + 1));
    line = end + 2;
  }
  answer.body = bytes.substr(head_end + 4);
  return answer;
}

// Sends `request` as it is on a connection of its own and reads the answer
// until the server closes it (the request asks it to).
RawAnswer exchange(int port, const std::string& request) {
  const int fd = connect_to(port);
  if (fd < 0)
    return {};
  (void)::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  return answer_until_closed(fd);
}

// A request the page would send, with the session's credential; `fields`
// are further header lines, each ending in CRLF.
std::string page_request(const ServeProcess& serve, const std::string& method,
                         const std::string& path, const std::string& fields,
                         const std::string& body = "") {
  return method + " " + path + " HTTP/1.1\r\nHost: " + serve.host() +
         "\r\nAuthorization: " + serve.authorization() +
         "\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
         fields + "\r\n" + body;
}

TEST(ServeMode, RefusesBadArgumentsWithOneSentence) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"serve", "--port"}, "usage: marrowin serve [--port N]\n"},
      {{"serve", "--host", "0.0.0.0"}, "usage: marrowin serve [--port N]\n"},
      {{"serve", "--port", "0"}, "invalid port 0: expected a number from 1 to 65535\n"},
      {{"serve", "--port", "65536"}, "invalid port 65536: expected a number from 1 to 65535\n"},
      {{"serve", "--port", "80x"}, "invalid port 80x: expected a number from 1 to 65535\n"},
      {{"serve", "--port", "-1"}, "invalid port -1: expected a number from 1 to 65535\n"},
  };
  CallRunner runner;
  for (const auto& c : cases) {
    const auto outcome = runner.run(c.args);
    EXPECT_EQ(outcome.exit_code, 1) << c.args.back();
    EXPECT_EQ(outcome.out, "") << c.args.back();
    EXPECT_EQ(outcome.err, c.err) << c.args.back();
  }
}

TEST(ServeMode, AnUnknownModeShowsTheUsage) {
  CallRunner runner;
  const auto outcome = runner.run({"server"});
  EXPECT_EQ(outcome.exit_code, 2);
  EXPECT_NE(outcome.err.find("marrowin serve [--port N]"), std::string::npos);
}

// Connections that send their headers a line every second, or send nothing,
// hold no worker: a valid call is answered at once while more of the first
// than there are workers, and 128 of the second, are open.
TEST(ServeMode, AnswersWhileSlowAndIdleConnectionsAreOpen) {
  CallRunner runner;
  const ServeProcess serve(runner.data_dir());
  ASSERT_NE(serve.port(), 0);

  std::vector<int> idle;
  std::vector<int> slow;
  for (int i = 0; i < 128; ++i)
    idle.push_back(connect_to(serve.port()));
  for (int i = 0; i < 40; ++i) {
    slow.push_back(connect_to(serve.port()));
    (void)::send(slow.back(), "GET / HTTP/1.1\r\n", 16, MSG_NOSIGNAL);
  }
  std::atomic<bool> answered = false;
  std::thread trickle([&] {
    while (!answered) {
      for (const int fd : slow)
        (void)::send(fd, "X-Slow: 1\r\n", 11, MSG_NOSIGNAL);
      std::this_thread::sleep_for(1s);
    }
  });
  // Let the server take up every connection before the call.
  std::this_thread::sleep_for(500ms);

  httplib::Client client("127.0.0.1", serve.port());
  client.set_read_timeout(15s);
  const auto started = std::chrono::steady_clock::now();
  const auto result = client.Post(
      "/bridge/invoke", {{"Origin", serve.origin()}, {"Authorization", serve.authorization()}},
      R"({"command":"list_boards","args":{}})", "application/json");
  const auto waited = std::chrono::steady_clock::now() - started;
  answered = true;
  trickle.join();
  for (const int fd : idle)
    ::close(fd);
  for (const int fd : slow)
    ::close(fd);

  ASSERT_TRUE(result) << httplib::to_string(result.error());
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(result->body, R"({"ok":[]})");
  EXPECT_LT(waited, 3s);
}

// Pages that listen for events hold no thread of the server: a call is
// answered at once while more streams are open than it has threads.
TEST(ServeMode, AnswersWhileManyEventStreamsAreOpen) {
  CallRunner runner;
  const ServeProcess serve(runner.data_dir());
  ASSERT_NE(serve.port(), 0);

  std::vector<int> streams;
  for (int i = 0; i < 64; ++i) {
    streams.push_back(connect_to(serve.port()));
    const std::string request = "GET /bridge/events HTTP/1.1\r\nHost: " + serve.host() +
                                "\r\nAuthorization: " + serve.authorization() + "\r\n\r\n";
    (void)::send(streams.back(), request.data(), request.size(), MSG_NOSIGNAL);
  }
  std::this_thread::sleep_for(500ms);

  const auto started = std::chrono::steady_clock::now();
  const auto answer =
      exchange(serve.port(),
               page_request(serve, "POST", "/bridge/invoke", "Origin: " + serve.origin() + "\r\n",
                            R"({"command":"list_boards","args":{}})"));
  const auto waited = std::chrono::steady_clock::now() - started;
  for (const int fd : streams)
    ::close(fd);

  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body, R"({"ok":[]})");
  EXPECT_LT(waited, 3s);
}

// Two copies of a field that the server decides on could be read one way by
// one reader and another way by the next; such a request is refused whole.
TEST(ServeMode, RefusesARequestThatRepeatsItsHostOrOrigin) {
  CallRunner runner;
  const ServeProcess serve(runner.data_dir());
  ASSERT_NE(serve.port(), 0);

  struct Case {
    const char* name;
    std::string fields;
    int status;
  };
  const std::string origin = "Origin: " + serve.origin() + "\r\n";
  const Case cases[] = {
      {"each once", origin, 200},
      {"two Host fields", origin + "Host: " + serve.host() + "\r\n", 400},
      {"two Origin fields", origin + "Origin: http://attacker.example\r\n", 400},
      {"the same Origin twice", origin + origin, 400},
  };
  for (const Case& c : cases) {
    const auto answer =
        exchange(serve.port(), page_request(serve, "POST", "/bridge/invoke", c.fields,
                                            R"({"command":"list_boards","args":{}})"));
    EXPECT_EQ(answer.status, c.status) << c.name;
  }
}

// Sends all of `bytes`, however many writes it takes; false once the
// server has gone.
bool send_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0)
      return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// The status of the next answer on a connection that stays open, with its
// body read; 0 when none comes.
int next_status(int fd) {
  std::string bytes;
  char chunk[4096];
  for (pollfd ready{.fd = fd, .events = POLLIN}; ::poll(&ready, 1, 10'000) == 1;) {
    const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
    if (got <= 0)
      return 0;
    bytes.append(chunk, static_cast<std::size_t>(got));
    const auto head_end = bytes.find("\r\n\r\n");
    const auto length_at = bytes.find("Content-Length: ");
    if (head_end == std::string::npos || length_at == std::string::npos)
      continue;
    if (bytes.size() >= head_end + 4 + std::stoul(bytes.substr(length_at + 16)))
      return std::stoi(bytes.substr(9, 3));
  }
  return 0;
}

// A call that waits to be told before it sends its body is judged by its
// head first: one with the token is told to go on, and one without it is
// refused with the sentence that says why, before it sends a byte of its
// body.
TEST(ServeMode, JudgesACallThatWaitsToSendItsBodyBeforeItsBody) {
  CallRunner runner;
  const ServeProcess serve(runner.data_dir());
  ASSERT_NE(serve.port(), 0);
  const std::string continue_answer = "HTTP/1.1 100 Continue\r\n\r\n";
  const std::string head = "POST /bridge/invoke HTTP/1.1\r\nHost: " + serve.host() +
                           "\r\nOrigin: " + serve.origin() +
                           "\r\nExpect: 100-continue\r\nContent-Length: 16777216\r\n";

  const int with_token = connect_to(serve.port());
  ASSERT_GE(with_token, 0);
  ASSERT_TRUE(send_all(with_token, head + "Authorization: " + serve.authorization() + "\r\n\r\n"));
  std::string told(continue_answer.size(), '\0');
  EXPECT_EQ(::recv(with_token, told.data(), told.size(), MSG_WAITALL),
            static_cast<ssize_t>(told.size()));
  EXPECT_EQ(told, continue_answer);
  ::close(with_token);

  const auto refused = exchange(serve.port(), head + "\r\n");
  EXPECT_EQ(refused.status, 403);
  EXPECT_EQ(refused.body, "Open Marrowin through the address that `marrowin serve` printed.");
}

// Whether the server ends the connection, after any answer it still sends,
// within a generous time.
bool ended_by_server(int fd) {
  char chunk[4096];
  for (pollfd ready{.fd = fd, .events = POLLIN}; ::poll(&ready, 1, 30'000) == 1;) {
    if (::recv(fd, chunk, sizeof chunk, 0) <= 0)
      return true;
  }
  return false;
}

// A call whose head has arrived when the stop begins is answered once its
// body is in, with the sentence that says why it did not run, rather than
// finding its connection closed. The server closes a connection that is
// idle once the stop has reached it, which tells the test when to send the
// rest of the body.
TEST(ServeMode, ACallUnderWayWhenTheStopBeginsIsToldOnceItsBodyIsIn) {
  CallRunner runner;
  ServeProcess serve(runner.data_dir());
  ASSERT_NE(serve.port(), 0);
  const int idle = connect_to(serve.port());
  ASSERT_TRUE(send_all(idle, "GET /missing HTTP/1.1\r\nHost: " + serve.host() + "\r\n\r\n"));
  ASSERT_NE(next_status(idle), 0);

  const std::string body = R"({"command":"list_boards","args":{}})";
  const int call = connect_to(serve.port());
  ASSERT_TRUE(send_all(
      call, "POST /bridge/invoke HTTP/1.1\r\nHost: " + serve.host() +
                "\r\nOrigin: " + serve.origin() + "\r\nAuthorization: " + serve.authorization() +
                "\r\nExpect: 100-continue\r\nConnection: close" +
                "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n"));
  // Told to go on: the server has the head.
  const std::string continue_answer = "HTTP/1.1 100 Continue\r\n\r\n";
  std::string told(continue_answer.size(), '\0');
  ASSERT_EQ(::recv(call, told.data(), told.size(), MSG_WAITALL), static_cast<ssize_t>(told.size()));
  ASSERT_TRUE(send_all(call, body.substr(0, body.size() / 2)));

  std::thread stopping([&] { EXPECT_EQ(serve.stop_with(SIGTERM), 0); });
  EXPECT_TRUE(ended_by_server(idle));
  ::close(idle);
  (void)send_all(call, body.substr(body.size() / 2));
  const RawAnswer answer = answer_until_closed(call);
  stopping.join();

  EXPECT_EQ(answer.status, 503);
  EXPECT_EQ(answer.body, R"({"error":"Marrowin is stopping, so the call was not run."})");
}

// Peers that each leave a body of the largest size on a connection they
// keep cost the server nothing once it has answered them: under an address
// space limit that two dozen such bodies kept would exceed, it answers
// forty of them and goes on serving the page.
TEST(ServeMode, ServesPeersThatLeaveLargeBodiesWithinAnAddressSpaceLimit) {
#ifdef MARROWIN_SANITIZED
  GTEST_SKIP() << "the sanitizers' own mappings need more address space than the limit leaves";
#endif
  CallRunner runner;
  const ServeProcess serve(runner.data_dir(), {"prlimit", "--as=1073741824"});
  ASSERT_NE(serve.port(), 0);
  const std::string call = "POST /bridge/invoke HTTP/1.1\r\nHost: " + serve.host() +
                           "\r\nContent-Length: 16777216\r\n\r\n" +
                           std::string(std::size_t{16} << 20, 'x');
  std::vector<int> kept;
  for (int i = 0; i < 40; ++i) {
    kept.push_back(connect_to(serve.port()));
    ASSERT_TRUE(send_all(kept.back(), call)) << i;
    ASSERT_EQ(next_status(kept.back()), 403) << i;
  }
  const auto page = exchange(serve.port(), page_request(serve, "GET", "/", ""));
  for (const int fd : kept)
    ::close(fd);
  EXPECT_EQ(page.status, 200);
}

const EmbeddedAsset& script_bundle() {
  const auto assets = embedded_assets();
  return *std::ranges::find_if(assets, [](const auto& a) { return a.path.ends_with(".js"); });
}

std::string as_text(std::span<const unsigned char> bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The page's files are stored compressed: a browser that takes brotli gets
// the stored bytes as they are, any other the plain text; nothing is
// compressed while a request waits, bridge answers included.
TEST(ServeMode, SendsPageFilesAsStoredAndBridgeAnswersPlain) {
  CallRunner runner;
  const ServeProcess serve(runner.data_dir());
  ASSERT_NE(serve.port(), 0);
  const EmbeddedAsset& bundle = script_bundle();
  const std::string stored = as_text(bundle.compressed);
  const auto plain = decompress_asset(bundle);
  ASSERT_TRUE(plain.has_value());

  struct Case {
    const char* accept_encoding;
    bool brotli;
  };
  for (const Case& c :
       {Case{"gzip, deflate, br, zstd", true}, Case{"BR", true}, Case{"gzip, *", true},
        Case{"identity", false}, Case{"gzip, br;q=0", false}, Case{"br;q=0.0, *", false}}) {
    SCOPED_TRACE(c.accept_encoding);
    auto answer = exchange(
        serve.port(), page_request(serve, "GET", std::string(bundle.path),
                                   "Accept-Encoding: " + std::string(c.accept_encoding) + "\r\n"));
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.headers.contains("content-encoding"), c.brotli);
    EXPECT_EQ(answer.headers["vary"], "Accept-Encoding");
    EXPECT_TRUE(answer.body == (c.brotli ? stored : *plain));
  }

  const auto call = exchange(
      serve.port(),
      page_request(serve, "POST", "/bridge/invoke",
                   "Origin: " + serve.origin() + "\r\nAccept-Encoding: gzip, deflate, br, zstd\r\n",
                   R"({"command":"list_boards","args":{}})"));
  EXPECT_EQ(call.status, 200);
  EXPECT_FALSE(call.headers.contains("content-encoding"));
  EXPECT_EQ(call.body, R"({"ok":[]})");
}

}  // namespace
}  // namespace marrowin
