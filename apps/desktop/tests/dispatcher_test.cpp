// Routing by name, argument reading in table order, and where commands run.
#include "apps/desktop/src/bridge/dispatcher.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "apps/desktop/src/command_types/command_adapter.h"
#include "apps/desktop/src/lib/app_state.h"
#include "apps/desktop/src/platform/credential_store.h"
#include "core/db/engine_errors.h"
#include "core/db/open.h"
#include "core/json/parse.h"
#include "core/records/job.h"
#include "core/tests/db_test_support.h"
#include "core/tests/scratch_disk.h"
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

// The file that the state's database is a read-only view of, where another
// process writes it; the first g_writes_to_meet reads meet such a write.
std::filesystem::path g_written_file;
int g_writes_to_meet = 0;
int g_reads = 0;

// Answers how many times it has read the state's database.
CommandResult<std::int64_t> read_the_database(CommandContext& context) {
  ++g_reads;
  auto conn = context.state.db.acquire();
  if (!conn)
    return Err{conn.error().message};
  if (auto read = (*conn)->execute_batch("SELECT count(*) FROM schema_migrations"); !read)
    return Err{read.error().message};
  if (g_writes_to_meet > 0) {
    --g_writes_to_meet;
    const std::string header = testing::file_bytes(g_written_file).substr(0, 16);
    const int fd = ::open(g_written_file.c_str(), O_WRONLY | O_CLOEXEC);
    (void)!::pwrite(fd, header.data(), header.size(), 0);
    ::close(fd);
  }
  return g_reads;
}

const Command kCommands[] = {
    {"read_on_workers", RunsOn::TaskPool, &run_command<read_the_database>},
    {"read_for_the_ai", RunsOn::AiPool, &run_command<read_the_database>},
    {"set_status", RunsOn::TaskPool, &run_command<echo_status>, {"id", "status", "note"}},
    {"fail_on_main", RunsOn::MainThread, &run_command<always_fails>},
    {"throw_on_worker", RunsOn::TaskPool, &run_command<throws_exception>},
    {"throw_on_main", RunsOn::MainThread, &run_command<throws_other>},
};

struct Fixture {
  // Most commands never touch the state: a pool that opens nothing will do.
  explicit Fixture(std::string database = "") : state{DbPool(std::move(database)), nullptr} {}

  AppState state;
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

// A command that read a file it may only read while another process wrote
// it runs again until a run meets no write, for a moment at most; one that
// waits on the AI provider is not run twice.
TEST(Dispatcher, ACommandWhoseReadMetAWriteRunsAgainUnlessItWaitsOnTheAi) {
  const testing::TempFolder folder;
  g_written_file = folder.path() / "marrowin.db";
  {
    // Closed, so that no log lies beside the file.
    auto made = open_database(g_written_file);
    ASSERT_TRUE(made) << describe(made.error());
  }
  const testing::ReadOnlyView view{folder.path()};
  if (!view.mounted())
    GTEST_SKIP() << "no read-only view could be mounted";
  Fixture f{(view.folder() / "marrowin.db").string()};
  const std::string changed = "error: " + changed_while_read(f.state.db.path());
  const struct {
    const char* command;
    int writes;
    int runs;
    bool says_changed;  // else it answers how many times it read
  } cases[] = {
      {"read_on_workers", 0, 1, false},
      {"read_on_workers", 1, 2, false},
      {"read_on_workers", 3, 4, false},
      {"read_for_the_ai", 1, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " meeting " + std::to_string(c.writes));
    g_reads = 0;
    g_writes_to_meet = c.writes;
    EXPECT_EQ(outcome(f.call(c.command, "{}")),
              c.says_changed ? changed : "ok: " + std::to_string(c.runs));
    EXPECT_EQ(g_reads, c.runs);
  }
  // Writes that keep coming end in the sentence, not in a run without end.
  g_reads = 0;
  g_writes_to_meet = 1 << 30;
  EXPECT_EQ(outcome(f.call("read_on_workers", "{}")), changed);
  EXPECT_GT(g_reads, 1);
  g_writes_to_meet = 0;
}

}  // namespace
}  // namespace marrowin
