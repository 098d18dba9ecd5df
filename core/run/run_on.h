// Runs one piece of work on a pool and waits for its result, for work that
// must happen on a thread of its own (the typesetting worker's) while the
// caller blocks as if it ran the work itself. An exception thrown by the
// work reaches the caller.
//
//   auto pdf = run_on(typesetting_thread, [&] { return compile(request); });
#pragma once

#include <future>
#include <memory>
#include <type_traits>
#include <utility>

#include "core/run/thread_pool.h"

namespace marrowin {

template <class Work>
std::invoke_result_t<Work&> run_on(ThreadPool& pool, Work&& work) {
  using Task = std::packaged_task<std::invoke_result_t<Work&>()>;
  // Shared, so that the pool's copy stays whole until its thread has let go
  // of it, whenever the caller wakes.
  auto task = std::make_shared<Task>(std::forward<Work>(work));
  auto result = task->get_future();
  pool.post([task] { (*task)(); });
  return result.get();
}

}  // namespace marrowin
