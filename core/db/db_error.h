// The data store's one error value.
//
// Every storage operation fails with a DbError whose message is the text the
// user sees unchanged: a sentence on what the user can do about a full disk or
// a file that cannot be opened or written (engine_errors.h), the SQL engine's
// own report ("error returned from database: (code: 5) database is locked"),
// or a fixed sentence of the store ("job 7 not found"). There is deliberately
// no enumeration of kinds.
//
//   DbResult<JobRecord> job = job_from_row(pool, 7);
//   if (!job) show(job.error().message);
#pragma once

#include <string>

#include "core/base/result.h"

namespace marrowin {

struct DbError {
  std::string message;
};

template <class T>
using DbResult = Result<T, DbError>;

}  // namespace marrowin
