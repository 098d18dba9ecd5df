// Routing by name, argument reading in table order, and where commands run.
#include "apps/desktop/src/bridge/dispatcher.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <future>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "apps/desktop/src/command_types/command_adapter.h"
#include "apps/desktop/src/lib/app_state.h"
#include "apps/desktop/src/platform/credential_store.h"
#include "core/json/parse.h"
#include "core/records/job.h"
#include "sources/http_client.h"

namespace marrowin {
namespace {

class NoEvents : public EventSink {
 public:
  void emit(std::string_view, std::string) override {}
};

std::thread::id g_body_thread;

CommandResult<std::int64_t> echo_status(CommandContext&, std::int64_t id, Status status,
                                        std::optional<std::string> note) {
  g_body_thread = std::this_thread::get_id();
  return id * 100 + static_cast<std::int64_t>(status) + (note ? 1000 : 0);
}

CommandResult<Done> always_fails(CommandContext&) {
  g_body_thread = std::this_thread::get_id();
  return Err{std::string("job 7 not found")};
}

CommandResult<Done> throws_exception(CommandContext&) {
  throw std::runtime_error("index 9 out of range");
}

CommandResult<Done> throws_other(CommandContext&) {
  throw 42;
}

const Command kCommands[] = {
    {"set_status", RunsOn::TaskPool, &run_command<echo_status>, {"id", "status", "note"}},
    {"fail_on_main", RunsOn::MainThread, &run_command<always_fails>},
    {"throw_on_worker", RunsOn::TaskPool, &run_command<throws_exception>},
    {"throw_on_main", RunsOn::MainThread, &run_command<throws_other>},
};

struct Fixture {
  // These commands never touch the state: a pool that opens nothing will do.
  AppState state{DbPool(""), nullptr};
  NoEvents events;
  Dispatcher dispatcher{kCommands, CommandContext{state, events}};

  // Dispatches and waits for the answer; nothing when the name is unknown.
  std::optional<CommandAnswer> call(std::string_view name, std::string_view args_json) {
    std::promise<CommandAnswer> answer;
    auto future = answer.get_future();
    if (!dispatcher.dispatch(name, *parse_json(args_json),
                             [&](CommandAnswer a) { answer.set_value(std::move(a)); })) {
      return std::nullopt;
    }
    return future.get();
  }
};

std::string outcome(const std::optional<CommandAnswer>& answer) {
  if (!answer)
    return "not handled";
  return *answer ? "ok: " + **answer : "error: " + answer->error();
}

TEST(Dispatcher, ReadsArgumentsInTableOrderAndAnswersJson) {
  Fixture f;
  const struct {
    const char* name;
    const char* args;
    const char* outcome;
  } cases[] = {
      {"set_status", R"({"id":3,"status":"saved"})", "ok: 301"},
      {"set_status", R"({"id":3,"status":"saved","note":null,"extra":[1]})", "ok: 301"},
      {"set_status", R"({"id":3,"status":{"skip":null},"note":"n"})", "ok: 1311"},
      {"set_status", R"({"id":3.0,"status":"saved"})",
       "error: invalid args `id` for command `set_status`: invalid type: floating point `3.0`, "
       "expected i64"},
      {"set_status", R"({"id":"3"})",
       "error: invalid args `id` for command `set_status`: invalid type: string \"3\", expected "
       "i64"},
      // A missing key stops the reading: later keys are not examined.
      {"set_status", R"({"status":7})",
       "error: invalid args `id` for command `set_status`: command set_status missing required key "
       "id"},
      {"set_status", R"({"id":1,"status":"Saved"})",
       "error: invalid args `status` for command `set_status`: unknown variant `Saved`, expected "
       "one of "
       "`new`, `saved`, `evaluated`, `applied`, `responded`, `assessment`, `interview`, `offer`, "
       "`hired`, `rejected`, `discarded`, `skip`"},
      {"fail_on_main", "{}", "error: job 7 not found"},
      {"Set_status", "{}", "not handled"},
      {"set_status ", "{}", "not handled"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(outcome(f.call(c.name, c.args)), c.outcome) << c.name << c.args;
  EXPECT_EQ(command_not_found_message("Set_status"), "Command Set_status not found");
}

TEST(Dispatcher, MainThreadCommandsRunInsideDispatchOthersOnTheWorkers) {
  Fixture f;
  f.call("fail_on_main", "{}");
  EXPECT_EQ(g_body_thread, std::this_thread::get_id());
  f.call("set_status", R"({"id":1,"status":"new"})");
  EXPECT_NE(g_body_thread, std::this_thread::get_id());
}

// Nothing a body throws leaves the dispatcher on either kind of thread: the
// call gets a sentence and the log gets what was thrown.
TEST(Dispatcher, AThrowingCommandIsALoggedErrorAnswer) {
  std::ostringstream log;
  auto previous = spdlog::default_logger();
  spdlog::set_default_logger(std::make_shared<spdlog::logger>(
      "test", std::make_shared<spdlog::sinks::ostream_sink_mt>(log)));
  Fixture f;
  EXPECT_EQ(outcome(f.call("throw_on_worker", "{}")),
            "error: Something went wrong running throw_on_worker. The details are in "
            "marrowin.log.");
  EXPECT_EQ(outcome(f.call("throw_on_main", "{}")),
            "error: Something went wrong running throw_on_main. The details are in "
            "marrowin.log.");
  EXPECT_EQ(outcome(f.call("set_status", R"({"id":1,"status":"new"})")), "ok: 100");
  spdlog::set_default_logger(previous);
  EXPECT_NE(log.str().find("command throw_on_worker threw: index 9 out of range"),
            std::string::npos)
      << log.str();
  EXPECT_NE(log.str().find("command throw_on_main threw: an object that is not an exception"),
            std::string::npos)
      << log.str();
}

}  // namespace
}  // namespace marrowin
