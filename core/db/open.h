// Opening the application's database: the only place that decides where the
// file lives and how connections are set up.
//
//   auto pool = open_database(data_dir / "marrowin.db");
//   if (!pool) fail(describe(pool.error()));
//
// The folder is created when missing, the first connection is opened at once
// to prove the settings, and the schema is brought up to date. On a full disk
// the engine has no room for the shared-memory file beside the database; the
// pool then holds one connection that keeps the file to itself and needs
// none, so that reads still work, and when even that fails the error says
// that the disk is full.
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
