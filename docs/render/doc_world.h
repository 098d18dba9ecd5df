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
// waits at most the compile time-out once its turn has come. A call whose
// stop is requested (the program is closing) ends at once: a document
// being laid out for it ends with its worker, which the next document
// starts again, and one still waiting for its turn never reaches the
// worker.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stop_token>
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

inline constexpr std::string_view kTypesettingStopped = "the typesetting was stopped";

class DocWorld {
 public:
  explicit DocWorld(DocWorldOptions options);

  // The process-wide engine, with the default options.
  static DocWorld& shared();

  // The engine's error messages in its order when the document does not
  // compile; one message of our own when the worker fails, or
  // kTypesettingStopped once `stop` is requested.
  Result<CompiledOutput, std::vector<std::string>> compile(std::string_view template_text,
                                                           std::string_view data_json,
                                                           OutputKind kind,
                                                           const std::stop_token& stop = {});

  // The running worker's process id, if one runs; for tests and diagnostics.
  std::optional<pid_t> worker_pid();

 private:
  enum class Attempt { First, Retry };
  // The call whose document the worker lays out now.
  struct Busy {
    std::uint64_t call = 0;
    pid_t worker = -1;
  };
  class BusyMark;

  // These run on thread_ only.
  Result<CompiledOutput, std::vector<std::string>> compile_on_thread(const std::string& request,
                                                                     std::uint64_t call,
                                                                     const std::stop_token& stop,
                                                                     Attempt attempt);
  Result<std::filesystem::path, std::string> node_program() const;
  Result<void, std::string> ensure_worker();
  Result<void, std::string> start_worker();

  // From the thread that stops the call: kills the worker if it is laying
  // out that call's document.
  void end_document_of(std::uint64_t call);

  DocWorldOptions options_;
  std::optional<WorkerProcess> worker_;
  std::atomic<std::uint64_t> calls_{0};
  // Set by thread_ while it waits on the worker for one call, and cleared
  // before that worker can be reaped, so that the pid killed is never one
  // the system has given to another process.
  std::mutex busy_mutex_;
  std::optional<Busy> busy_;
  // Last, so that it is joined before the worker it uses goes.
  ThreadPool thread_{1};
};

}  // namespace marrowin
