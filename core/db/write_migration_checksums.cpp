// A build step, not part of the program: writes the source of
// program_migration_checksums() (migrations.h), the SHA-384 checksum of each
// of the program's migration texts in order, taken with libcrypto's digest.
// The program then compares a database's records with constants and loads
// no libcrypto to open it.
//
//   write_migration_checksums OUTPUT.cpp
#include <cstdio>
#include <fstream>
#include <memory>

#include "core/base/digest.h"
#include "core/db/migrations.h"

extern "C" marrowin::Digests* marrowin_libcrypto_digests();

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_migration_checksums OUTPUT.cpp\n");
    return 2;
  }
  const std::unique_ptr<marrowin::Digests> digests(marrowin_libcrypto_digests());
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << "// Written by write_migration_checksums when the program was built.\n"
         "#include \"core/db/migrations.h\"\n\n"
         "namespace marrowin {\n\n"
         "std::span<const MigrationChecksum> program_migration_checksums() {\n"
         "  static constexpr MigrationChecksum kChecksums[] = {\n";
  for (const marrowin::Migration& migration : marrowin::program_migrations()) {
    const auto checksum = digests->sha384(migration.sql);
    if (!checksum) {
      std::fprintf(stderr, "write_migration_checksums: libcrypto has no SHA-384\n");
      return 1;
    }
    out << "      {";
    for (const unsigned char byte : *checksum)
      out << static_cast<unsigned>(byte) << ",";
    out << "},  // " << migration.version << "\n";
  }
  out << "  };\n"
         "  return kChecksums;\n"
         "}\n\n"
         "}  // namespace marrowin\n";
  out.close();
  return out ? 0 : 1;
}
