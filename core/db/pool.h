// DbPool: the shared pool of connections to the one database file.
//
// Copies of a DbPool are cheap and reach the same pool; the connections close
// when the last copy goes. `acquire` lends one connection, opening a new one
// when fewer than the maximum are open and none is idle; when all are lent
// out, callers wait in arrival order for at most the acquire time-out:
//
//   auto conn = TRY(pool.acquire());
//   auto stmt = TRY(conn->prepare("SELECT 1"));
//   // the connection goes back to the pool when `conn` goes out of scope
//
// Every new connection gets the busy time-out first, then journal mode WAL and
// foreign keys ON (pool_connection.h). Where the disk leaves no room for the
// file's shared index, a loan gets a stand-in connection that is closed when
// the loan ends, so that no process is shut out for longer than a loan.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/db/db_error.h"
#include "core/db/pool_connection.h"
#include "core/db/sqlite.h"

namespace marrowin {

struct PoolOptions {
  std::size_t max_connections = 4;
  std::chrono::milliseconds acquire_timeout = std::chrono::seconds{30};
  std::chrono::milliseconds busy_timeout = std::chrono::seconds{5};
  std::chrono::milliseconds idle_timeout = std::chrono::minutes{10};
  std::chrono::milliseconds max_lifetime = std::chrono::minutes{30};
};

inline constexpr std::string_view kPoolTimedOut =
    "pool timed out while waiting for an open connection";

class PoolState;

// A connection on loan; it goes back to the pool when this is destroyed.
class PooledConnection {
 public:
  PooledConnection(std::shared_ptr<PoolState> pool, OpenedConnection connection);
  PooledConnection(PooledConnection&&) noexcept = default;
  PooledConnection& operator=(PooledConnection&&) = delete;
  ~PooledConnection();

  Connection& operator*() const { return *connection_; }
  Connection* operator->() const { return connection_.get(); }

 private:
  std::shared_ptr<PoolState> pool_;
  std::unique_ptr<Connection> connection_;
  Reuse reuse_;
};

// Tells whether a loan that the calling thread gave back since this was
// made read the file as it stands and met a write of another process (see
// Connection::met_a_write). Whatever was made of such a loan's rows, a
// result or a failure, may rest on two states of the file, so a caller that
// answers for them reads again or says that the file changed while it was
// read:
//
//   const TornReadsSince start;
//   auto jobs = list_jobs(pool, filter);
//   if (start.any()) return Err{DbError{changed_while_read(pool.path())}};
class TornReadsSince {
 public:
  TornReadsSince();
  bool any() const;

 private:
  std::uint64_t torn_before_;
};

class DbPool {
 public:
  // Makes the pool without opening any connection.
  explicit DbPool(std::string path, PoolOptions options = {});

  DbResult<PooledConnection> acquire() const;

  const std::string& path() const;
  // Connections open at the moment, lent out or idle.
  std::size_t open_connections() const;

 private:
  std::shared_ptr<PoolState> state_;
};

}  // namespace marrowin
