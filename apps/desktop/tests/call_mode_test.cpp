// `marrowin call` as scripts see it: stdout, stderr and the exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <future>

#include "apps/desktop/tests/call_runner.h"

namespace marrowin {
namespace {

TEST(CallMode, RefusesWhatIsNoCommandWithoutTouchingStdout) {
  constexpr const char* kBrokenText =
      "The text holds a broken character that can't be stored, such as half of an emoji. Delete it "
      "and try again.\n";
  CallRunner runner;
  const struct {
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {{"call", "no_such_command"}, "Command no_such_command not found\n"},
      {{"call", "List_jobs", "{}"}, "Command List_jobs not found\n"},
      {{"call", "list_jobs", "{"},
       "invalid arguments JSON: EOF while parsing an object at line 1 column 1\n"},
      {{"call", "list_jobs", "[1]"}, "invalid arguments JSON: expected an object\n"},
      // Half of a character, escaped as JSON writes it or as raw bytes.
      {{"call", "save_profile", R"({"profile":{"name":"Sam \udc00"}})"}, kBrokenText},
      {{"call", "save_profile", "{\"profile\":{\"name\":\"Sam \xed\xa0\x80\"}}"}, kBrokenText},
      {{"call"}, "usage: marrowin call COMMAND [ARGS_JSON | -]\n"},
  };
  for (const auto& c : cases) {
    const auto outcome = runner.run(c.args);
    EXPECT_EQ(outcome.exit_code, 1) << c.err;
    EXPECT_EQ(outcome.out, "") << c.err;
    EXPECT_EQ(outcome.err, c.err);
  }
}

TEST(CallMode, StartUpFailureIsOneSentenceNamingTheFolder) {
  CallRunner runner;
  // A data directory that cannot be created: its parent is a file.
  const auto blocker = runner.data_dir() / "file";
  std::ofstream(blocker) << "x";
  runner.set_env("MARROWIN_DATA_DIR", (blocker / "data").string());
  const auto outcome = runner.call("no_such_command");
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_EQ(outcome.err, "Failed to setup app: error encountered during setup hook: creating " +
                             (blocker / "data").string() + ": Not a directory\n");
}

// Arguments too long for one command-line word come through standard input.
TEST(CallMode, ADashReadsTheArgumentsFromStandardInput) {
  CallRunner runner;
  const std::string summary(300 * 1024, 's');
  const auto saved =
      runner.run({"call", "save_profile", "-"}, R"({"profile":{"summary":")" + summary + "\"}}");
  EXPECT_EQ(saved.exit_code, 0) << saved.err.substr(0, 200);
  EXPECT_EQ(saved.out, "1\n");
  EXPECT_NE(runner.call("get_profile").out.find(summary), std::string::npos);

  const auto broken = runner.run({"call", "list_jobs", "-"}, "{\"filter\":");
  EXPECT_EQ(broken.exit_code, 1);
  EXPECT_EQ(broken.err, "invalid arguments JSON: EOF while parsing a value at line 1 column 10\n");
  EXPECT_EQ(runner.run({"call", "list_jobs", "-"}).err,
            "invalid arguments JSON: EOF while parsing a value at line 1 column 0\n");
}

// A value of megabytes sent by mistake is quoted in part in the sentence.
TEST(CallMode, AnArgumentErrorQuotesTheValueInPart) {
  CallRunner runner;
  const std::string huge(10 * 1024 * 1024, 'r');
  const auto refused = runner.run({"call", "get_job", "-"}, R"({"id":")" + huge + "\"}");
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.err, "invalid args `id` for command `get_job`: invalid type: string \"" +
                             std::string(100, 'r') + "\u2026\", expected i64\n");
}

// Whatever the umask, the data folder is the owner's alone, and so is every
// file in it (the log's own test covers the log, which these calls do not
// open); an existing folder with wider rights is tightened.
TEST(CallMode, KeepsTheDataFolderPrivate) {
  CallRunner runner;
  const auto nested = runner.data_dir() / "new" / "data";
  using std::filesystem::perms;
  std::filesystem::permissions(runner.data_dir(), perms::owner_all | perms::group_read |
                                                      perms::group_exec | perms::others_read |
                                                      perms::others_exec);
  const mode_t umask_before = ::umask(022);
  const auto existing = runner.call("list_boards");
  runner.set_env("MARROWIN_DATA_DIR", nested.string());
  const auto created = runner.call("list_boards");
  ::umask(umask_before);
  ASSERT_EQ(existing.exit_code, 0) << existing.err;
  ASSERT_EQ(created.exit_code, 0) << created.err;

  for (const auto& folder : {runner.data_dir(), nested}) {
    EXPECT_EQ(std::filesystem::status(folder).permissions(), perms::owner_all) << folder;
    EXPECT_TRUE(std::filesystem::exists(folder / "marrowin.db")) << folder;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path() == nested.parent_path())
        continue;
      EXPECT_EQ(entry.status().permissions(), perms::owner_read | perms::owner_write)
          << entry.path();
    }
  }
}

// A script reads an empty or cut answer with status 0 as what the command
// answered: an answer that cannot be written whole fails, saying why.
TEST(CallMode, AnAnswerThatCannotBeWrittenFailsWithTheReason) {
  const struct {
    const char* output;
    void (*set_up)(CallRunner&);
    const char* err;
  } cases[] = {
      {"a full disk", [](CallRunner& runner) { runner.send_stdout_to("/dev/full"); },
       "Couldn't write the answer to standard output: No space left on device\n"},
      {"a closed output", [](CallRunner& runner) { runner.close_stdout(); },
       "Couldn't write the answer to standard output: Bad file descriptor\n"},
      {"a pipe whose reader is gone",
       [](CallRunner& runner) { runner.send_stdout_to_closed_pipe(); },
       "Couldn't write the answer to standard output: Broken pipe\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    CallRunner runner;
    c.set_up(runner);
    const auto outcome = runner.call("list_boards");
    EXPECT_EQ(outcome.exit_code, 1);
    EXPECT_EQ(outcome.err, c.err);
  }
}

// Several processes starting together on a new data folder (a scan timer
// firing as the window opens for the first time) all start.
TEST(CallMode, SimultaneousFirstStartsAllSucceed) {
  constexpr int kRounds = 10;
  constexpr int kProcesses = 3;
  std::vector<CallRunner> runners(kProcesses);
  for (int round = 0; round < kRounds; ++round) {
    const auto shared = runners[0].data_dir() / ("round-" + std::to_string(round));
    std::vector<std::future<CallOutcome>> outcomes;
    for (auto& runner : runners) {
      runner.set_env("MARROWIN_DATA_DIR", shared.string());
      outcomes.push_back(
          std::async(std::launch::async, [&runner] { return runner.call("list_boards"); }));
    }
    for (auto& outcome : outcomes) {
      const CallOutcome done = outcome.get();
      EXPECT_EQ(done.exit_code, 0) << "round " << round << ": " << done.err;
      EXPECT_EQ(done.out, "[]\n");
    }
  }
}

}  // namespace
}  // namespace marrowin
