#include "core/db/list_indexes.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/db/look_before_writing.h"
#include "core/db/migrations.h"
#include "core/db/transaction.h"

namespace marrowin {
namespace {

struct ListIndex {
  std::string_view name;
  std::string_view definition;
};

// - job_recency_idx: the jobs from the most recent down, with their status.
//   Its expression sorts as COALESCE(posted_at, first_seen_at) does
//   (first_seen_at is never NULL) but is not that text, so a query that
//   sorts every job by that text is not led to read the jobs in this
//   index's order: its ties keep coming in the order of the jobs' ids.
// - job_status_by_id_idx: each job's status by its id, for the jobs that
//   the evaluations name.
// - evaluation_score_idx: evaluations from the highest score down.
// - job_text_idx: the three texts a search looks in, far smaller than the
//   jobs with their descriptions, so that a search reads them all quickly.
constexpr std::array<ListIndex, 4> kListIndexes{{
    {"job_recency_idx", "ON job (COALESCE(posted_at, first_seen_at, '') DESC, status)"},
    {"job_status_by_id_idx", "ON job (id, status)"},
    {"evaluation_score_idx", "ON evaluation (score DESC)"},
    {"job_text_idx", "ON job (title, company, location)"},
}};

// The recency index of earlier builds sorted by the very text of a plain
// sort and so changed the order of its ties; it is dropped.
constexpr std::string_view kRetiredIndex = "job_list_idx";

std::string list_index_statements() {
  std::string sql = "DROP INDEX IF EXISTS " + std::string{kRetiredIndex} + ";";
  for (const ListIndex& index : kListIndexes) {
    sql += "CREATE INDEX IF NOT EXISTS " + std::string{index.name} + " " +
           std::string{index.definition} + ";";
  }
  return sql;
}

DbResult<std::vector<std::string>> index_names(Connection& conn) {
  auto names = TRY(conn.prepare("SELECT name FROM sqlite_master WHERE type = 'index'"));
  std::vector<std::string> found;
  while (TRY(names.step())) {
    Row row = names.row();
    std::string name = row.text("name");
    TRY(row.check());
    found.push_back(std::move(name));
  }
  return found;
}

// True when every index is there and the retired one is gone, so that an
// open that finds them so needs no write.
bool list_indexes_in_place(const std::vector<std::string>& names) {
  if (std::ranges::find(names, kRetiredIndex) != names.end())
    return false;
  return std::ranges::all_of(kListIndexes, [&names](const ListIndex& index) {
    return std::ranges::find(names, index.name) != names.end();
  });
}

// The checksum that earlier builds recorded for their fifth migration.
constexpr std::array<unsigned char, 48> kRetiredChecksum{
    0x4e, 0xba, 0xb7, 0x06, 0x57, 0xdc, 0x00, 0xc3, 0x2b, 0xe0, 0x7f, 0x70, 0x6c, 0x8e, 0x35, 0x25,
    0x74, 0xdd, 0x6a, 0x50, 0xf2, 0x55, 0x02, 0x8c, 0x0f, 0x68, 0x10, 0x74, 0xf8, 0x3c, 0xfa, 0xd1,
    0xa6, 0xe1, 0x55, 0xe8, 0x6e, 0xb9, 0x03, 0x58, 0x3b, 0xa1, 0x19, 0xca, 0xc2, 0x44, 0x5a, 0xc6,
};
constexpr std::string_view kRetiredRecord =
    "schema_migrations WHERE version = 5 AND description = 'job list' AND checksum = ?";

DbResult<bool> has_retired_record(Connection& conn) {
  if (!TRY(has_bookkeeping_table(conn)))
    return false;
  auto record = TRY(conn.prepare("SELECT 1 FROM " + std::string(kRetiredRecord)));
  TRY(record.bind_all(Blob{kRetiredChecksum}));
  return record.step();
}

DbResult<void> remove_retired_record(Connection& conn) {
  auto remove = TRY(conn.prepare("DELETE FROM " + std::string(kRetiredRecord)));
  TRY(remove.bind_all(Blob{kRetiredChecksum}));
  return remove.run();
}

}  // namespace

// Both look before they write: the write lock is taken only when there is
// something to change, so an open waits for no writer and needs no right to
// write where nothing is missing.
DbResult<void> make_list_indexes(const DbPool& pool) {
  const auto names = TRY(look_before_writing<std::vector<std::string>>(
      pool, {}, index_names,
      [](const std::vector<std::string>& names) { return !list_indexes_in_place(names); }));
  if (list_indexes_in_place(names))
    return {};
  auto conn = TRY(pool.acquire());
  auto tx = TRY(Transaction::begin(*conn));
  TRY(conn->execute_batch(list_index_statements()));
  return tx.commit();
}

DbResult<void> retire_list_migration(const DbPool& pool) {
  if (!TRY(look_before_writing<bool>(pool, {"schema_migrations"}, has_retired_record,
                                     [](bool found) { return found; })))
    return {};
  auto conn = TRY(pool.acquire());
  auto tx = TRY(Transaction::begin(*conn));
  if (!TRY(has_retired_record(*conn)))
    return tx.commit();
  TRY(conn->execute_batch(list_index_statements()));
  TRY(remove_retired_record(*conn));
  return tx.commit();
}

}  // namespace marrowin
