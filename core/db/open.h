// Opening the application's database: the only place that decides where the
// file lives and how connections are set up.
//
//   auto pool = open_database(data_dir / "marrowin.db");
//   if (!pool) fail(describe(pool.error()));
//
// The folder is created when missing, the first connection is opened at once
// to prove the settings, and the schema is brought up to date. A database
// that is up to date is only read, so it opens while another process writes
// and where the file may only be read.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/base/result.h"
#include "core/db/pool.h"

namespace marrowin {

// A context message over the cause that produced it; failures that come
// straight from the database carry the database's text as the message and
// no cause.
struct OpenError {
  std::string message;
  std::optional<std::string> cause;
};

// "message: cause", or the message alone.
std::string describe(const OpenError& error);

[[nodiscard]] Result<DbPool, OpenError> open_database(const std::filesystem::path& path,
                                                      PoolOptions options = {});

}  // namespace marrowin
