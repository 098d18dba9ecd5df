#include "docs/render/worker_process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace marrowin {
namespace {

using namespace std::chrono_literals;

// A descriptor the program opened without close-on-exec (a connection that a
// server accepted, say) must not stay open in the worker, or the peer would
// never see it closed.
TEST(WorkerProcess, InheritsOnlyItsStandardStreams) {
  const int inheritable = ::dup(STDERR_FILENO);
  ASSERT_GE(inheritable, 3);
  // The shell looks at the one descriptor in question: a listing of all of
  // them would also catch the pipes the shell itself opens for a pipeline.
  const std::string probe = "if [ -e /proc/$$/fd/" + std::to_string(inheritable) +
                            " ]; then echo inherited; else echo closed; fi";
  auto child = WorkerProcess::spawn({"sh", "-c", probe});
  ::close(inheritable);
  ASSERT_TRUE(child) << child.error();
  auto answer = child->read_line(std::chrono::steady_clock::now() + 10s);
  ASSERT_TRUE(answer);
  EXPECT_EQ(*answer, "closed");
}

}  // namespace
}  // namespace marrowin
