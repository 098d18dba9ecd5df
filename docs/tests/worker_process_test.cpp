#include "docs/render/worker_process.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace marrowin {
namespace {

using namespace std::chrono_literals;

// A descriptor the program opened without close-on-exec (a connection that a
// server accepted, say) must not stay open in the worker, or the peer would
// never see it closed.
TEST(WorkerProcess, InheritsOnlyItsStandardStreams) {
  const int inheritable = ::dup(STDERR_FILENO);
  ASSERT_GE(inheritable, 3);
  auto child = WorkerProcess::spawn({"sh", "-c", "ls /proc/$$/fd | tr '\\n' ' '; echo"});
  ::close(inheritable);
  ASSERT_TRUE(child) << child.error();
  auto listed = child->read_line(std::chrono::steady_clock::now() + 10s);
  ASSERT_TRUE(listed);
  // The shell's descriptors, as `ls` (a process of its own) lists them.
  EXPECT_EQ(*listed, "0 1 2 ");
}

}  // namespace
}  // namespace marrowin
