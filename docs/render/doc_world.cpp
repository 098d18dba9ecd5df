#include "docs/render/doc_world.h"

#include <signal.h>

#include "core/base/program_files.h"
#include "core/records/json_io.h"
#include "core/run/run_on.h"
#include "docs/render/fonts.h"

namespace marrowin {
namespace {

using Clock = std::chrono::steady_clock;

std::string seconds_text(std::chrono::milliseconds duration) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration).count();
  return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

std::string pipe_failure_text(PipeFailure failure, std::chrono::milliseconds timeout) {
  if (failure == PipeFailure::TimedOut) {
    return "the typesetting worker did not finish within " + seconds_text(timeout);
  }
  return "the typesetting worker stopped unexpectedly";
}

std::string font_hand_over() {
  WorkerFonts header;
  std::size_t total = 0;
  for (const EmbeddedFont& font : embedded_fonts()) {
    header.fonts.push_back(font.bytes.size());
    total += font.bytes.size();
  }
  std::string message = to_json_text(header);
  message += '\n';
  message.reserve(message.size() + total);
  for (const EmbeddedFont& font : embedded_fonts())
    message.append(font.bytes);
  return message;
}

std::vector<std::string> stopped() {
  return {std::string(kTypesettingStopped)};
}

}  // namespace

// Marks the worker busy with one call's document for as long as thread_
// waits on it. A stop requested before the mark is set found nothing to
// kill then, so the mark acts on it itself.
class DocWorld::BusyMark {
 public:
  BusyMark(DocWorld& world, std::uint64_t call, pid_t worker, const std::stop_token& stop)
      : world_(world) {
    std::lock_guard lock(world_.busy_mutex_);
    world_.busy_ = Busy{call, worker};
    if (stop.stop_requested())
      ::kill(worker, SIGKILL);
  }
  ~BusyMark() {
    std::lock_guard lock(world_.busy_mutex_);
    world_.busy_.reset();
  }
  BusyMark(const BusyMark&) = delete;
  BusyMark& operator=(const BusyMark&) = delete;

 private:
  DocWorld& world_;
};

std::filesystem::path default_worker_dir() {
  return program_files_directory() / "typst-worker";
}

DocWorld::DocWorld(DocWorldOptions options) : options_(std::move(options)) {}

DocWorld& DocWorld::shared() {
  // Built on first use under the language's thread-safe initialisation;
  // the worker inside starts with the first document.
  static DocWorld world(DocWorldOptions{.worker_dir = default_worker_dir()});
  return world;
}

std::optional<pid_t> DocWorld::worker_pid() {
  return run_on(thread_, [this]() -> std::optional<pid_t> {
    if (!worker_ || worker_->has_exited())
      return std::nullopt;
    return worker_->pid();
  });
}

Result<std::filesystem::path, std::string> DocWorld::node_program() const {
  if (!options_.node.empty())
    return options_.node;
  auto found = find_worker_node(options_.worker_dir.parent_path(), options_.search_path);
  if (!found)
    return Err{std::string(kWorkerNodeMissing)};
  return std::move(*found);
}

Result<void, std::string> DocWorld::start_worker() {
  const std::filesystem::path node = TRY(node_program());
  const std::string script = (options_.worker_dir / "worker.mjs").string();
  auto spawned = WorkerProcess::spawn({node.string(), script});
  if (!spawned)
    return Err{"couldn't start the typesetting worker: " + spawned.error()};
  WorkerProcess worker = std::move(spawned).release_value();
  const Clock::time_point deadline = Clock::now() + options_.start_timeout;
  auto ready_line = [&]() -> Result<std::string, PipeFailure> {
    TRY(worker.write_all(font_hand_over(), deadline));
    return worker.read_line(deadline);
  }();
  if (!ready_line) {
    return Err{"couldn't start the typesetting worker: " +
               pipe_failure_text(ready_line.error(), options_.start_timeout)};
  }
  auto ready = read_text<WorkerReady>(*ready_line);
  if (!ready || !ready->ready) {
    const std::string detail = ready ? ready->error : ready.error().message;
    return Err{"couldn't start the typesetting worker: " + detail};
  }
  worker_ = std::move(worker);
  return {};
}

Result<void, std::string> DocWorld::ensure_worker() {
  if (worker_ && !worker_->has_exited())
    return {};
  worker_.reset();
  return start_worker();
}

void DocWorld::end_document_of(std::uint64_t call) {
  std::lock_guard lock(busy_mutex_);
  if (busy_ && busy_->call == call)
    ::kill(busy_->worker, SIGKILL);
}

Result<CompiledOutput, std::vector<std::string>> DocWorld::compile(std::string_view template_text,
                                                                   std::string_view data_json,
                                                                   OutputKind kind,
                                                                   const std::stop_token& stop) {
  if (stop.stop_requested())
    return Err{stopped()};
  std::string request = to_json_text(WorkerRequest{
      .kind = kind, .main = std::string(template_text), .data = std::string(data_json)});
  request += '\n';
  const std::uint64_t call = ++calls_;
  const std::stop_callback end_on_stop(stop, [this, call] { end_document_of(call); });
  return run_on(thread_, [&] { return compile_on_thread(request, call, stop, Attempt::First); });
}

Result<CompiledOutput, std::vector<std::string>> DocWorld::compile_on_thread(
    const std::string& request, std::uint64_t call, const std::stop_token& stop, Attempt attempt) {
  if (stop.stop_requested())
    return Err{stopped()};
  if (auto started = ensure_worker(); !started)
    return Err{std::vector{started.error()}};
  WorkerProcess& worker = *worker_;
  const Clock::time_point deadline = Clock::now() + options_.compile_timeout;
  struct Answer {
    WorkerReply reply;
    std::vector<std::string> parts;
  };
  auto exchange = [&]() -> Result<Answer, PipeFailure> {
    const BusyMark busy(*this, call, worker.pid(), stop);
    TRY(worker.write_all(request, deadline));
    const std::string header = TRY(worker.read_line(deadline));
    auto reply = read_text<WorkerReply>(header);
    if (!reply)
      return Err{PipeFailure::Closed};
    Answer answer{.reply = std::move(reply).release_value(), .parts = {}};
    for (std::uint64_t size : answer.reply.parts) {
      answer.parts.push_back(TRY(worker.read_exact(size, deadline)));
    }
    return answer;
  }();
  if (exchange) {
    if (!exchange->reply.ok)
      return Err{std::move(exchange->reply.errors)};
    return CompiledOutput{.pages = exchange->reply.pages, .parts = std::move(exchange->parts)};
  }
  // A worker that overran or broke the protocol cannot be trusted with the
  // next document: it goes, and the next call starts a fresh one. So does
  // one that the stop killed.
  worker_.reset();
  if (stop.stop_requested())
    return Err{stopped()};
  // A worker that died between documents (killed, out of memory) gets one
  // more try with a fresh process; a time-out is not repeated.
  if (exchange.error() == PipeFailure::Closed && attempt == Attempt::First) {
    return compile_on_thread(request, call, stop, Attempt::Retry);
  }
  return Err{std::vector{pipe_failure_text(exchange.error(), options_.compile_timeout)}};
}

}  // namespace marrowin
