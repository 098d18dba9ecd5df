#include "core/db/pool.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace marrowin {

class PoolState {
 public:
  using Clock = std::chrono::steady_clock;

  PoolState(std::string path, PoolOptions options) : path_(std::move(path)), options_(options) {}

  DbResult<std::unique_ptr<Connection>> acquire();
  void release(std::unique_ptr<Connection> connection);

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

  DbResult<std::unique_ptr<Connection>> open_connection() const;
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

namespace {

// Switching a file to write-ahead logging needs it to itself for a moment.
// While other processes open the same new file, the engine answers "database
// is locked" at once instead of calling the busy handler (waiting there could
// deadlock), so the switch is tried again, a few milliseconds apart, for as
// long as the busy time-out allows.
DbResult<void> switch_to_wal(Connection& connection, std::chrono::milliseconds patience) {
  const auto give_up = std::chrono::steady_clock::now() + patience;
  while (true) {
    auto switched = connection.execute_batch("PRAGMA journal_mode = WAL");
    if (switched || !connection.last_failure_was_busy() ||
        std::chrono::steady_clock::now() >= give_up)
      return switched;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

DbResult<std::unique_ptr<Connection>> PoolState::open_connection() const {
  auto connection = TRY(Connection::open(path_));
  // The busy time-out comes first so that the settings below already wait
  // for a database that another connection holds locked.
  connection->set_busy_timeout(options_.busy_timeout);
  // Only before the first access to the file does this keep the engine from
  // making the shared-memory file.
  if (options_.locking == FileLocking::Exclusive)
    TRY(connection->execute_batch("PRAGMA locking_mode = EXCLUSIVE;"));
  TRY(switch_to_wal(*connection, options_.busy_timeout));
  TRY(connection->execute_batch("PRAGMA foreign_keys = ON;"));
  return connection;
}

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

DbResult<std::unique_ptr<Connection>> PoolState::acquire() {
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
    return lent;
  lent.reset();
  auto opened = open_connection();
  if (!opened) {
    std::lock_guard lock{mutex_};
    --open_;
    changed_.notify_all();
  }
  return opened;
}

void PoolState::release(std::unique_ptr<Connection> connection) {
  const auto now = Clock::now();
  // A transaction left open by a failed commit or rollback must not reach the
  // next borrower.
  const bool keep = !expired(*connection, now) &&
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

PooledConnection::PooledConnection(std::shared_ptr<PoolState> pool,
                                   std::unique_ptr<Connection> connection)
    : pool_(std::move(pool)), connection_(std::move(connection)) {}

PooledConnection::~PooledConnection() {
  if (connection_)
    pool_->release(std::move(connection_));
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
