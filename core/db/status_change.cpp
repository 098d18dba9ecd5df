#include "core/db/status_change.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/base/time.h"
#include "core/db/job_queries.h"
#include "core/db/status_words.h"
#include "core/db/transaction.h"

namespace marrowin {
namespace {

DbResult<std::optional<std::string>> stored_status(Connection& conn, std::int64_t id) {
  auto read = TRY(conn.prepare("SELECT status FROM job WHERE id = ?"));
  TRY(read.bind_all(id));
  if (!TRY(read.step()))
    return std::optional<std::string>{};
  Row row = read.row();
  std::string status = row.text("status");
  TRY(row.check());
  return std::optional{std::move(status)};
}

// Changes the status when `may_change` accepts the stored status word.
template <class Predicate>
DbResult<bool> change_status_when(const DbPool& pool, std::int64_t id, Status status,
                                  std::string_view note, Predicate may_change) {
  const std::string now = format_time_offset(now_utc());
  const std::string_view word = status_word(status);
  auto conn = TRY(pool.acquire());
  // The transaction holds the write lock from its first statement, so two
  // changes of one job run one after the other and the second sees the first:
  // no change is recorded twice and no event names a status the job no
  // longer had.
  auto tx = TRY(Transaction::begin(*conn));
  const auto previous = TRY(stored_status(*conn, id));
  if (!previous)
    return Err{job_not_found(id)};
  if (*previous == word || !may_change(*previous))
    return false;
  {
    auto update = TRY(conn->prepare(
        "UPDATE job SET status = ?, status_at = ?, follow_up_snooze = NULL WHERE id = ?"));
    TRY(update.bind_all(word, now, id));
    TRY(update.run());
  }
  {
    auto event =
        TRY(conn->prepare("INSERT INTO status_event (job_id, from_status, to_status, at, note) "
                          "VALUES (?, ?, ?, ?, ?)"));
    TRY(event.bind_all(id, *previous, word, now, note));
    TRY(event.run());
  }
  TRY(tx.commit());
  return true;
}

}  // namespace

DbResult<void> change_status(const DbPool& pool, std::int64_t id, Status status,
                             std::string_view note) {
  TRY(change_status_when(pool, id, status, note, [](std::string_view) { return true; }));
  return {};
}

DbResult<bool> change_status_from(const DbPool& pool, std::int64_t id, std::span<const Status> from,
                                  Status status, std::string_view note) {
  return change_status_when(pool, id, status, note, [&](std::string_view stored) {
    const Status current = parse_status_word(stored).value_or(Status::New);
    return std::find(from.begin(), from.end(), current) != from.end();
  });
}

}  // namespace marrowin
