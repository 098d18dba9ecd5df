// The indexes the job list walks (job_list_query.h), made when the database
// is opened rather than by a migration. They are how this program reads the
// list quickly, not part of the stored format: the file keeps the four
// migrations' schema and bookkeeping, so any build that knows those four
// migrations opens it.
//
//   TRY(retire_list_migration(pool));  // before the migrations run
//   TRY(apply_migrations(pool));
//   TRY(make_list_indexes(pool));
#pragma once

#include "core/db/db_error.h"
#include "core/db/pool.h"

namespace marrowin {

// Makes sure of the indexes, each made only where it is missing.
DbResult<void> make_list_indexes(const DbPool& pool);

// Earlier builds made the indexes in a fifth migration, "job list", and
// recorded it in the bookkeeping table; the migrations refuse a record they do
// not know. That record is removed in the transaction that makes sure of the
// indexes. Any other record, such as a fifth migration of a later build, is
// left for the migrations to refuse.
DbResult<void> retire_list_migration(const DbPool& pool);

}  // namespace marrowin
