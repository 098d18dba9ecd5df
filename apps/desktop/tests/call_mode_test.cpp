// `marrowin call` as scripts see it: stdout, stderr and the exit status.
#include <gtest/gtest.h>

#include <fstream>

#include "apps/desktop/tests/call_runner.h"

namespace marrowin {
namespace {

TEST(CallMode, RefusesWhatIsNoCommandWithoutTouchingStdout) {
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
      {{"call"}, "usage: marrowin call COMMAND [ARGS_JSON]\n"},
  };
  for (const auto& c : cases) {
    const auto outcome = runner.run(c.args);
    EXPECT_EQ(outcome.exit_code, 1) << c.err;
    EXPECT_EQ(outcome.out, "") << c.err;
    EXPECT_EQ(outcome.err, c.err);
  }
}

TEST(CallMode, StartUpFailureIsOneSentence) {
  CallRunner runner;
  // A data directory that cannot be created: its parent is a file.
  const auto blocker = runner.data_dir() / "file";
  std::ofstream(blocker) << "x";
  runner.set_env("MARROWIN_DATA_DIR", (blocker / "data").string());
  const auto outcome = runner.call("no_such_command");
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_EQ(outcome.err.rfind("Failed to setup app: error encountered during setup hook: ", 0), 0u)
      << outcome.err;
}

}  // namespace
}  // namespace marrowin
