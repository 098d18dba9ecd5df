// The window's front door when the window cannot run at all.
#include <gtest/gtest.h>

#include "apps/desktop/tests/call_runner.h"

namespace marrowin {
namespace {

TEST(WindowMode, WithoutADisplayTheRunFailsWithTheInternalErrorStatus) {
  CallRunner runner;
  runner.set_env("GDK_BACKEND", "x11");
  runner.set_env("DISPLAY", "");
  const auto outcome = runner.run({});
  EXPECT_EQ(outcome.exit_code, 101);
  EXPECT_EQ(outcome.err,
            "error while running Marrowin: no display is available; use `marrowin serve` to use "
            "Marrowin in a browser\n");
  EXPECT_EQ(outcome.out, "");
}

}  // namespace
}  // namespace marrowin
