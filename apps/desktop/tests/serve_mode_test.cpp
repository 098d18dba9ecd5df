// `marrowin serve`: bad arguments are refused before it listens anywhere,
// and it keeps answering while other local connections hang.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "apps/desktop/tests/call_runner.h"

extern char** environ;

namespace marrowin {
namespace {

using namespace std::chrono_literals;

// `marrowin serve` on a free port and a data folder of the test's own,
// stopped with the object.
class ServeProcess {
 public:
  explicit ServeProcess(const std::filesystem::path& data_dir) {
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
    char* argv[] = {const_cast<char*>(MARROWIN_BINARY), const_cast<char*>("serve"), nullptr};
    const bool spawned = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv, env.data()) == 0;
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
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  int port() const { return port_; }
  std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string cookie() const { return "marrowin_session_" + std::to_string(port_) + "=" + token_; }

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
  const auto result =
      client.Post("/bridge/invoke", {{"Origin", serve.origin()}, {"Cookie", serve.cookie()}},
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

}  // namespace
}  // namespace marrowin
