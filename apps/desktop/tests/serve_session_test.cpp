// Serve's stop, as the session meets it over real loopback sockets: a call
// that arrives once the stop has begun is answered at once, 503 with a
// sentence, and never runs; a call taken in before answers before the
// server closes. Neither outlives the session: under AddressSanitizer a call
// that ran after the session had gone would be reported.
#include "apps/desktop/src/front_doors/serve/serve_session.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "apps/desktop/src/command_types/command_adapter.h"
#include "apps/desktop/src/front_doors/serve/gated_server.h"
#include "apps/desktop/src/platform/file_dialogs.h"
#include "apps/desktop/src/platform/notifier.h"
#include "apps/desktop/src/platform/opener.h"
#include "apps/desktop/tests/bare_app_state.h"

namespace marrowin {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kToken = "session-test-token";
constexpr std::string_view kStopping =
    R"({"error":"Marrowin is stopping, so the call was not run."})";
constexpr std::string_view kHoldCall = R"({"command":"hold","args":{}})";

// Calls of the command "hold" wait here until the test lets them go, the way
// a command waits on the network. A hold left closed opens after a minute,
// so that a test that fails does not hang.
class Hold {
 public:
  void wait_to_go() {
    std::unique_lock lock(mutex_);
    ++arrivals_;
    changed_.notify_all();
    changed_.wait_for(lock, 60s, [this] { return open_; });
  }
  void wait_until_holding(int calls) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, 60s, [&] { return arrivals_ >= calls; });
  }
  void release() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  int arrivals() {
    std::lock_guard lock(mutex_);
    return arrivals_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int arrivals_ = 0;
  bool open_ = false;
};

// The hold of the running test; command handlers are plain functions.
Hold* current_hold = nullptr;

CommandResult<std::string> hold(CommandContext&) {
  current_hold->wait_to_go();
  return std::string("released");
}

const Command kCommands[] = {{"hold", RunsOn::TaskPool, &run_command<hold>}};

class SilentEvents final : public EventSink {
 public:
  void emit(std::string_view, std::string) override {}
};

class SilentNotifier final : public Notifier {
 public:
  Result<void, std::string> show(const std::string&, const std::string&) override { return {}; }
};

// A hold that is let go when it is destroyed: declared before the session,
// it lets its calls go only after the session has gone, as a command that
// ends late in the way out of serve does.
struct HoldReleasedLast : Hold {
  HoldReleasedLast() { current_hold = this; }
  ~HoldReleasedLast() { release(); }
};

struct ServeSessionStop : ::testing::Test {
  // In the order serve() makes them, so that they go in its order too.
  GatedServer server{GateLimits{}, 2};
  std::unique_ptr<AppState> state = make_bare_app_state();
  SilentEvents command_events;
  EventBroadcaster events;
  Dispatcher dispatcher{kCommands, CommandContext{*state, command_events}};
  std::unique_ptr<Opener> opener = make_recording_opener(std::filesystem::path("/dev/null"));
  std::unique_ptr<FileDialogs> dialogs = make_scripted_file_dialogs();
  SilentNotifier notifier;
  ShellPlatform platform{*opener, *dialogs, notifier, nullptr};
  HoldReleasedLast held;
  int port = listen();
  // On the heap, so that AddressSanitizer reports any use after it has gone.
  std::unique_ptr<ServeSession> session = std::make_unique<ServeSession>(
      dispatcher, platform, events, LoopbackSite{port}, std::string(kToken));
  std::jthread serving;

  // A test that failed part-way still ends.
  ~ServeSessionStop() override { server.stop(); }

  int listen() {
    auto bound = server.listen(0, std::string(kToken));
    EXPECT_TRUE(bound) << bound.error();
    return bound ? *bound : 0;
  }
  void serve(GatedServer::Handler handler) {
    serving = std::jthread([this, handler = std::move(handler)] { (void)server.run(handler); });
  }
  void serve() {
    serve([this](IncomingRequest request, Responder responder) {
      session->answer(request, responder);
    });
  }

  void begin_stop() {
    session->stop_taking_calls([this] { server.stop(); });
  }
  // The call's answer, or none when the connection closed without one.
  httplib::Result call_hold() {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(10s);
    const httplib::Headers headers{{"Origin", "http://127.0.0.1:" + std::to_string(port)},
                                   {"Authorization", "Bearer " + std::string(kToken)}};
    return client.Post("/bridge/invoke", headers, std::string(kHoldCall), "application/json");
  }
};

void expect_refused_as_stopping(const httplib::Result& answer) {
  ASSERT_TRUE(answer) << "the connection closed without an answer";
  EXPECT_EQ(answer->status, 503);
  EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json");
  EXPECT_EQ(answer->body, kStopping);
}

// The stop begins just as the server hands a call on, after it found no
// call in flight: the call is refused, and the server closes.
TEST_F(ServeSessionStop, ACallHandedOnAsTheStopBeginsIsRefusedAndNeverRuns) {
  serve([this](IncomingRequest request, Responder responder) {
    begin_stop();
    session->answer(request, responder);
  });
  expect_refused_as_stopping(call_hold());
  serving.join();
  EXPECT_EQ(held.arrivals(), 0);
}

// A call in flight holds the stop open; one that arrives meanwhile is
// refused at once, and the first still answers before the server closes.
TEST_F(ServeSessionStop, ACallDuringTheStopIsRefusedWhileOneTakenBeforeAnswers) {
  serve();
  std::optional<httplib::Result> first;
  std::jthread first_call([&] { first = call_hold(); });
  held.wait_until_holding(1);
  begin_stop();

  expect_refused_as_stopping(call_hold());
  EXPECT_EQ(held.arrivals(), 1);

  held.release();
  first_call.join();
  ASSERT_TRUE(*first) << "the call taken in closed without an answer";
  EXPECT_EQ((*first)->status, 200);
  EXPECT_EQ((*first)->body, R"({"ok":"released"})");
  serving.join();
}

}  // namespace
}  // namespace marrowin
