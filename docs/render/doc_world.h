// The typesetting engine as the program sees it: one long-lived worker
// process (Node running typst-worker/worker.mjs) that compiles a
// template against one in-memory data file and answers with a PDF or one SVG
// per page.
//
//   auto output = DocWorld::shared().compile(template_text, data_json, OutputKind::Pdf);
//   if (!output) return Err{layout_error_text(output.error())};
//   write(output->parts[0]);  // the PDF
//
// The worker is started on first use with the embedded fonts, and started
// again when it has died or overrun its time-out. Only one thread of the
// world's own ever speaks to the worker: calls from any thread hand their
// document to it and wait, are served in the order they came, and each
// waits at most the compile time-out once its turn has come.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/result.h"
#include "core/run/thread_pool.h"
#include "docs/render/worker_node.h"
#include "docs/render/worker_process.h"
#include "docs/render/worker_protocol.h"

namespace marrowin {

struct CompiledOutput {
  std::size_t pages = 0;
  std::vector<std::string> parts;  // the PDF, or one SVG text per page
};

struct DocWorldOptions {
  // Empty: the one find_worker_node finds beside the worker's folder or on
  // `search_path`, looked for each time the worker starts.
  std::filesystem::path node;
  std::filesystem::path worker_dir;  // holds worker.mjs and its node_modules
  std::string search_path = process_search_path();
  std::chrono::milliseconds start_timeout{30'000};
  std::chrono::milliseconds compile_timeout{30'000};
};

// The worker among the program's files (core/base/program_files.h), with
// its packages installed beside it.
std::filesystem::path default_worker_dir();

class DocWorld {
 public:
  explicit DocWorld(DocWorldOptions options);

  // The process-wide engine, with the default options.
  static DocWorld& shared();

  // The engine's error messages in its order when the document does not
  // compile; one message of our own when the worker fails.
  Result<CompiledOutput, std::vector<std::string>> compile(std::string_view template_text,
                                                           std::string_view data_json,
                                                           OutputKind kind);

  // The running worker's process id, if one runs; for tests and diagnostics.
  std::optional<pid_t> worker_pid();

 private:
  enum class Attempt { First, Retry };
  // These run on thread_ only.
  Result<CompiledOutput, std::vector<std::string>> compile_on_thread(const std::string& request,
                                                                     Attempt attempt);
  Result<std::filesystem::path, std::string> node_program() const;
  Result<void, std::string> ensure_worker();
  Result<void, std::string> start_worker();

  DocWorldOptions options_;
  std::optional<WorkerProcess> worker_;
  // Last, so that it is joined before the worker it uses goes.
  ThreadPool thread_{1};
};

}  // namespace marrowin
