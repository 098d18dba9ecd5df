// The schema's versioned migrations and the runner that applies them.
//
// The migration texts are part of the program. Every open applies, in version
// order, the ones the database has not recorded in its bookkeeping table
// `schema_migrations`, one transaction each, and refuses a database whose
// record disagrees with the program: a half-applied migration, a version the
// program does not know, or a text whose SHA-384 checksum changed. Released
// texts are therefore frozen byte for byte, CRLF line ends included.
//
//   TRY(apply_migrations(pool));
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/db/db_error.h"
#include "core/db/pool.h"

namespace marrowin {

struct Migration {
  std::int64_t version;
  std::string_view description;
  std::string_view sql;
};

using MigrationChecksum = std::array<unsigned char, 48>;

// The program's migrations in ascending version order.
std::span<const Migration> program_migrations();

// The checksums of program_migrations(), in the same order, written beside
// the texts.
std::span<const MigrationChecksum> program_migration_checksums();

// The SHA-384 of the exact text, as the bookkeeping table records it.
MigrationChecksum migration_checksum(std::string_view sql);

// True once the bookkeeping table exists, that is once any build has opened
// the file.
DbResult<bool> has_bookkeeping_table(Connection& conn);

// Applies the program's migrations on one connection of the pool.
DbResult<void> apply_migrations(const DbPool& pool);
// The same with another list of migrations (ascending versions).
DbResult<void> apply_migrations(const DbPool& pool, std::span<const Migration> migrations);

}  // namespace marrowin
