#include "core/db/pool.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace marrowin {
namespace {

// Loans given back on this thread that read the file as it stands and met a
// write of another process.
thread_local std::uint64_t torn_loans = 0;

}  // namespace

class PoolState {
 public:
  using Clock = std::chrono::steady_clock;

  PoolState(std::string path, PoolOptions options) : path_(std::move(path)), options_(options) {}

  DbResult<OpenedConnection> acquire();
  void release(std::unique_ptr<Connection> connection, Reuse reuse);

  const std::string& path() const { return path_; }
  std::size_t open_connections() {
    std::lock_guard lock{mutex_};
    return open_;
  }

 private:
  struct IdleConnection {
    std::unique_ptr<Connection> connection;
    Clock::time_point since;
  };

  // Runs a trivial statement and ends any transaction left open, so a broken
  // connection is replaced rather than lent out.
  static bool passes_test(Connection& connection);
  bool expired(const Connection& connection, Clock::time_point now) const;
  // Moves the idle connections that are past their idle time or lifetime
  // into `closing`, so that they are closed outside the lock.
  void take_stale(Clock::time_point now, std::vector<std::unique_ptr<Connection>>& closing);
  bool can_serve() const { return !idle_.empty() || open_ < options_.max_connections; }

  const std::string path_;
  const PoolOptions options_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<IdleConnection> idle_;  // most recently returned last
  std::size_t open_ = 0;             // lent out, idle or being opened
  std::uint64_t next_ticket_ = 0;
  std::deque<std::uint64_t> waiting_;  // tickets in arrival order
};

bool PoolState::passes_test(Connection& connection) {
  if (!connection.in_autocommit() && !connection.execute_batch("ROLLBACK"))
    return false;
  auto ping = connection.prepare("SELECT 1");
  return ping && ping->run().has_value();
}

bool PoolState::expired(const Connection& connection, Clock::time_point now) const {
  return now - connection.opened_at() >= options_.max_lifetime;
}

void PoolState::take_stale(Clock::time_point now,
                           std::vector<std::unique_ptr<Connection>>& closing) {
  auto stale = [&](const IdleConnection& idle) {
    return now - idle.since >= options_.idle_timeout || expired(*idle.connection, now);
  };
  for (auto& idle : idle_) {
    if (stale(idle))
      closing.push_back(std::move(idle.connection));
  }
  std::erase_if(idle_, [](const IdleConnection& idle) { return idle.connection == nullptr; });
  open_ -= closing.size();
}

DbResult<OpenedConnection> PoolState::acquire() {
  const auto deadline = Clock::now() + options_.acquire_timeout;
  std::vector<std::unique_ptr<Connection>> closing;
  std::unique_ptr<Connection> lent;
  {
    std::unique_lock lock{mutex_};
    const std::uint64_t ticket = next_ticket_++;
    waiting_.push_back(ticket);
    for (;;) {
      take_stale(Clock::now(), closing);
      if (waiting_.front() == ticket && can_serve())
        break;
      if (changed_.wait_until(lock, deadline) == std::cv_status::timeout &&
          !(waiting_.front() == ticket && can_serve())) {
        std::erase(waiting_, ticket);
        changed_.notify_all();
        return Err{DbError{std::string{kPoolTimedOut}}};
      }
    }
    waiting_.pop_front();
    if (!idle_.empty()) {
      lent = std::move(idle_.back().connection);
      idle_.pop_back();
    } else {
      ++open_;  // the slot is ours while the new connection opens
    }
    changed_.notify_all();
  }
  closing.clear();

  if (lent && passes_test(*lent))
    return OpenedConnection{std::move(lent), Reuse::Keep};
  lent.reset();
  auto opened = open_pool_connection(path_, options_.busy_timeout);
  if (!opened) {
    std::lock_guard lock{mutex_};
    --open_;
    changed_.notify_all();
  }
  return opened;
}

void PoolState::release(std::unique_ptr<Connection> connection, Reuse reuse) {
  const auto now = Clock::now();
  // A transaction left open by a failed commit or rollback must not reach the
  // next borrower.
  const bool keep = reuse == Reuse::Keep && !expired(*connection, now) &&
                    (connection->in_autocommit() || connection->execute_batch("ROLLBACK"));
  if (!keep)
    connection.reset();
  std::lock_guard lock{mutex_};
  if (keep) {
    idle_.push_back(IdleConnection{std::move(connection), now});
  } else {
    --open_;
  }
  changed_.notify_all();
}

PooledConnection::PooledConnection(std::shared_ptr<PoolState> pool, OpenedConnection connection)
    : pool_(std::move(pool)),
      connection_(std::move(connection.connection)),
      reuse_(connection.reuse) {}

PooledConnection::~PooledConnection() {
  if (!connection_)
    return;
  if (connection_->met_a_write())
    ++torn_loans;
  pool_->release(std::move(connection_), reuse_);
}

TornReadsSince::TornReadsSince() : torn_before_(torn_loans) {}

bool TornReadsSince::any() const {
  return torn_loans != torn_before_;
}

DbPool::DbPool(std::string path, PoolOptions options)
    : state_(std::make_shared<PoolState>(std::move(path), options)) {}

DbResult<PooledConnection> DbPool::acquire() const {
  auto connection = TRY(state_->acquire());
  return PooledConnection{state_, std::move(connection)};
}

const std::string& DbPool::path() const {
  return state_->path();
}

std::size_t DbPool::open_connections() const {
  return state_->open_connections();
}

}  // namespace marrowin
