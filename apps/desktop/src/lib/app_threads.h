// The threads that commands run on, each pool starting its threads as work
// arrives. Beside them the typesetting world keeps one thread for its
// worker (docs/render/doc_world.h) and the follow-up reminder one for its
// loop (followup_reminder.h).
#pragma once

#include <algorithm>
#include <cstddef>
#include <thread>

#include "core/run/thread_pool.h"

namespace marrowin {

// A scan keeps at most this many board fetches in flight, each on a thread
// of the fetch pool.
inline constexpr std::size_t kFetchesInFlight = 6;

// More commands than a person starts at once, each waiting on its own thread.
inline constexpr std::size_t kMostWaitingCommands = 64;

struct AppThreads {
  // The board fetches of scans. Declared before the commands that post to
  // it, so that it is joined after them.
  ThreadPool fetches{kFetchesInFlight};
  // Commands that spend their time waiting, on the network (a scan makes
  // many fetches) or on the one typesetting worker
  // (RunsOn::WaitingPool). A waiting command holds its thread, so these get
  // threads of their own, as many as wait at once: however many wait, the
  // quick commands keep theirs.
  ThreadPool waiting{kMostWaitingCommands};
  // Commands that wait on the AI provider (RunsOn::AiPool), where one call
  // may take minutes and a person may start dozens, say one for each job
  // of a list. They get a pool of their own, so that however many wait, a
  // job opened meanwhile (get_job, a store read that may fetch the
  // posting's text) does not queue behind them.
  ThreadPool ai{kMostWaitingCommands};
  // The quick commands (RunsOn::TaskPool), which use only the processor,
  // the database and the keychain: as many threads as the machine runs at
  // once.
  ThreadPool commands{std::max(2u, std::thread::hardware_concurrency())};
};

}  // namespace marrowin
