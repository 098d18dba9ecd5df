#include "docs/render/worker_node.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "core/tests/db_test_support.h"

namespace marrowin {
namespace {

using std::filesystem::path;

// A file at `folder/relative`, executable or not.
void make_file(const path& folder, const path& relative, mode_t mode) {
  const path file = folder / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << "#!/bin/sh\n";
  ::chmod(file.c_str(), mode);
}

TEST(WorkerNode, TheProgramsOwnNodeComesFirstThenTheSearchPath) {
  testing::TempFolder temp;
  const path root = temp.path();
  make_file(root / "with-node", "node/bin/node", 0755);
  make_file(root / "not-executable", "node", 0644);
  std::filesystem::create_directories(root / "folder-named-node" / "node");
  make_file(root / "on-path", "node", 0755);
  make_file(root / "later-on-path", "node", 0755);
  const std::string later = (root / "later-on-path").string();
  const std::string on_path = (root / "on-path").string();
  const std::string skipped =
      (root / "not-executable").string() + ":" + (root / "folder-named-node").string();

  struct Case {
    path program_files;
    std::string search_path;
    std::optional<path> found;
  };
  const Case cases[] = {
      {root / "with-node", on_path, root / "with-node/node/bin/node"},
      {root / "without-node", on_path + ":" + later, root / "on-path/node"},
      {"", on_path, root / "on-path/node"},
      {root / "without-node", skipped + ":" + later, root / "later-on-path/node"},
      {root / "without-node", skipped, std::nullopt},
      {root / "without-node", "", std::nullopt},
      // The folder the program runs in is never searched.
      {root / "without-node", "::.:on-path", std::nullopt},
  };
  std::filesystem::current_path(root);
  for (const Case& c : cases) {
    EXPECT_EQ(find_worker_node(c.program_files, c.search_path), c.found)
        << c.program_files << " " << c.search_path;
  }
}

}  // namespace
}  // namespace marrowin
