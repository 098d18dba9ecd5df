// `marrowin serve` refuses bad arguments before it listens anywhere.
#include <gtest/gtest.h>

#include "apps/desktop/tests/call_runner.h"

namespace marrowin {
namespace {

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

}  // namespace
}  // namespace marrowin
