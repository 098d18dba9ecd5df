#include "docs/render/doc_world.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <future>
#include <iterator>
#include <sstream>
#include <stop_token>
#include <thread>

#include "docs/ats.h"
#include "docs/render/render.h"
#include "docs/tests/sample_documents.h"

namespace marrowin {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kHello = "#set text(font: \"Inter\")\n#json(\"/data.json\").text";

std::string text_of(const CompiledOutput& output) {
  return normalized_text(pdf_text(output.parts[0]));
}

// The processor time the process has used so far, in clock ticks.
long cpu_ticks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  const std::string text{std::istreambuf_iterator<char>(stat), {}};
  // The fields after the program's name, which may hold blanks, from the
  // third on; the times are the 14th and 15th.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string skipped;
  for (int field = 3; field < 14; ++field)
    fields >> skipped;
  long user = 0;
  long system = 0;
  fields >> user >> system;
  return user + system;
}

TEST(DocWorld, StartsAgainAfterTheWorkerIsKilled) {
  DocWorld world(DocWorldOptions{.worker_dir = default_worker_dir()});
  EXPECT_FALSE(world.worker_pid());  // nothing runs before the first document
  auto first = world.compile(kHello, R"({"text":"first"})", OutputKind::Pdf);
  ASSERT_TRUE(first);
  const auto pid = world.worker_pid();
  ASSERT_TRUE(pid);
  ASSERT_EQ(kill(*pid, SIGKILL), 0);
  auto second = world.compile(kHello, R"({"text":"second"})", OutputKind::Pdf);
  ASSERT_TRUE(second) << second.error()[0];
  EXPECT_EQ(text_of(*second), "second");
  ASSERT_TRUE(world.worker_pid());
  EXPECT_NE(*world.worker_pid(), *pid);
}

TEST(DocWorld, ADocumentThatOverrunsItsTimeOutStopsTheWorker) {
  DocWorld world(DocWorldOptions{.worker_dir = default_worker_dir(), .compile_timeout = 3s});
  auto endless = world.compile("#for i in range(1000000000) {}", "{}", OutputKind::Pdf);
  ASSERT_FALSE(endless);
  EXPECT_EQ(endless.error(),
            std::vector<std::string>{"the typesetting worker did not finish within 3 seconds"});
  EXPECT_FALSE(world.worker_pid());
  auto next = world.compile(kHello, R"({"text":"after"})", OutputKind::Pdf);
  ASSERT_TRUE(next);
  EXPECT_EQ(text_of(*next), "after");
}

// The program's stop ends the document being laid out, and its worker with
// it, instead of waiting out the time-out; the next document starts a new
// worker. A document whose stop came first never reaches the worker.
TEST(DocWorld, AStopEndsTheDocumentAndItsWorkerAtOnce) {
  DocWorld world(DocWorldOptions{.worker_dir = default_worker_dir(), .compile_timeout = 300s});
  std::stop_source stopped;
  stopped.request_stop();
  auto refused = world.compile(kHello, "{}", OutputKind::Pdf, stopped.get_token());
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), std::vector<std::string>{std::string(kTypesettingStopped)});
  EXPECT_FALSE(world.worker_pid());

  ASSERT_TRUE(world.compile(kHello, R"({"text":"first"})", OutputKind::Pdf));
  const auto first_worker = world.worker_pid();
  ASSERT_TRUE(first_worker);
  const long idle_ticks = cpu_ticks(*first_worker);
  std::stop_source stop;
  auto endless = std::async(std::launch::async, [&] {
    return world.compile("#for i in range(1000000000) {}", "{}", OutputKind::Pdf, stop.get_token());
  });
  // Until the worker is busy with it.
  for (int waited = 0; cpu_ticks(*first_worker) < idle_ticks + 20 && waited < 6000; ++waited)
    std::this_thread::sleep_for(10ms);
  stop.request_stop();
  auto ended = endless.get();
  ASSERT_FALSE(ended);
  EXPECT_EQ(ended.error(), std::vector<std::string>{std::string(kTypesettingStopped)});
  EXPECT_FALSE(world.worker_pid());

  auto next = world.compile(kHello, R"({"text":"after"})", OutputKind::Pdf);
  ASSERT_TRUE(next) << next.error()[0];
  EXPECT_EQ(text_of(*next), "after");
  EXPECT_NE(world.worker_pid(), first_worker);
}

TEST(DocWorld, AWorkerThatCannotStartIsReported) {
  DocWorld no_node(
      DocWorldOptions{.node = "/nonexistent/node", .worker_dir = default_worker_dir()});
  auto output = no_node.compile(kHello, "{}", OutputKind::Pdf);
  ASSERT_FALSE(output);
  EXPECT_EQ(output.error(),
            std::vector<std::string>{"couldn't start the typesetting worker: /nonexistent/node: No "
                                     "such file or directory"});

  // Neither beside the worker's folder nor on the search path.
  DocWorld no_node_found(DocWorldOptions{.worker_dir = "/nonexistent/typst-worker",
                                         .search_path = "/nonexistent/bin"});
  output = no_node_found.compile(kHello, "{}", OutputKind::Pdf);
  ASSERT_FALSE(output);
  EXPECT_EQ(output.error(), std::vector<std::string>{std::string(kWorkerNodeMissing)});

  DocWorld no_script(DocWorldOptions{.worker_dir = "/nonexistent"});
  output = no_script.compile(kHello, "{}", OutputKind::Pdf);
  ASSERT_FALSE(output);
  EXPECT_EQ(output.error(), std::vector<std::string>{
                                "couldn't start the typesetting worker: the typesetting worker "
                                "stopped unexpectedly"});
}

TEST(DocWorld, DocumentsFromSeveralThreadsEachGetTheirOwnAnswer) {
  std::vector<std::future<std::string>> results;
  for (int i = 0; i < 6; ++i) {
    results.push_back(std::async(std::launch::async, [i] {
      ResumeDoc doc = test::sample_resume();
      doc.name = "Candidate " + std::to_string(i);
      auto output = render_resume(doc, i % 2 ? Template::Modern : Template::Clean,
                                  i % 3 ? OutputKind::Pdf : OutputKind::SvgPages);
      if (!output)
        return output.error();
      if (output->parts[0].starts_with("<svg"))
        return std::string("svg");
      return text_of(*output).substr(0, 11);
    }));
  }
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(results[i].get(), i % 3 ? "candidate " + std::to_string(i) : "svg");
  }
}

}  // namespace
}  // namespace marrowin
