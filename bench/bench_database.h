// A database in a fresh temporary folder, removed with the folder when the
// benchmark is done with it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/db/open.h"

namespace marrowin::bench {

class BenchDatabase {
 public:
  BenchDatabase() : folder_(make_folder()), pool_(*open_database(path())) {}
  ~BenchDatabase() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  BenchDatabase(const BenchDatabase&) = delete;
  BenchDatabase& operator=(const BenchDatabase&) = delete;

  const DbPool& pool() const { return pool_; }
  std::filesystem::path path() const { return folder_ / "marrowin.db"; }

 private:
  static std::filesystem::path make_folder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "marrowin-bench-XXXXXX").string();
    return ::mkdtemp(pattern.data());
  }

  std::filesystem::path folder_;
  DbPool pool_;
};

}  // namespace marrowin::bench
