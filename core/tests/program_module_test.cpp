#include "core/base/program_module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "core/base/program_files.h"
#include "core/tests/db_test_support.h"

namespace marrowin {
namespace {

class Service {
 public:
  virtual ~Service() = default;
};

std::string module_path(std::string_view file) {
  return (program_files_directory() / file).string();
}

TEST(ProgramModule, ProgramFilesLieBesideTheFolderOfTheExecutable) {
  // Test programs run from bin/ of the build folder, like the application.
  const auto folder = program_files_directory();
  EXPECT_EQ(folder.filename(), "marrowin");
  EXPECT_EQ(folder.parent_path().filename(), "lib");
}

TEST(ProgramModule, AModuleThatDoesNotLoadFailsEveryUseWithOneSentence) {
  ServiceOnFirstUse<Service> service(ServiceModule<Service>{"marrowin_no_such_module.so"});
  auto first = service.get();
  ASSERT_FALSE(first);
  EXPECT_EQ(first.error(), "The module " + module_path("marrowin_no_such_module.so") +
                               " is missing: reinstall Marrowin");
  auto again = service.get();
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error(), first.error());
}

// Checked from its file at start, and when loaded, a module of this build
// passes, and a missing one or one of another build is one sentence.
TEST(ProgramModule, OnlyAModuleOfThisBuildIsAccepted) {
  const struct {
    std::string_view file;
    std::optional<std::string> refusal;
  } cases[] = {
      {"marrowin_curl.so", std::nullopt},
      {"marrowin_test_module.so", std::nullopt},
      {"marrowin_no_such_module.so", "The module " + module_path("marrowin_no_such_module.so") +
                                         " is missing: reinstall Marrowin"},
      {"marrowin_test_other_build.so",
       "The module " + module_path("marrowin_test_other_build.so") +
           " was built for another version of Marrowin: reinstall Marrowin"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto checked = check_module_file(c.file);
    const auto loaded = load_module_table(c.file);
    if (!c.refusal) {
      EXPECT_TRUE(checked) << checked.error();
      EXPECT_TRUE(loaded) << loaded.error();
      continue;
    }
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.error(), *c.refusal);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error(), *c.refusal);
  }
}

// The test module leaves a marker file when any of its code runs.
bool loading_leaves_marker(std::string_view file, const std::filesystem::path& marker) {
  ::setenv("MARROWIN_TEST_MODULE_MARKER", marker.c_str(), 1);
  (void)load_module_table(file);
  ::unsetenv("MARROWIN_TEST_MODULE_MARKER");
  return std::filesystem::exists(marker);
}

// The build id is read from the file before it is loaded, so a module of
// another build is refused before its constructors could run. The module
// with this build's note is loaded, and so leaves its marker, before its
// entry refuses it: the marker does show the module's code running.
TEST(ProgramModule, NoCodeOfAModuleOfAnotherBuildRuns) {
  const testing::TempFolder folder;
  EXPECT_TRUE(
      loading_leaves_marker("marrowin_test_entry_of_other_build.so", folder.path() / "loaded"));
  EXPECT_FALSE(loading_leaves_marker("marrowin_test_other_build.so", folder.path() / "refused"));
}

bool is_mapped(std::string_view file) {
  std::ifstream maps("/proc/self/maps");
  std::stringstream text;
  text << maps.rdbuf();
  return text.str().find(module_path(file)) != std::string::npos;
}

// A module whose file passes its check but whose entry answers another
// build, as a file changed in place after the check would: refused, and
// unloaded again.
TEST(ProgramModule, AModuleRefusedOnceLoadedIsUnloaded) {
  const std::string_view file = "marrowin_test_entry_of_other_build.so";
  const auto loaded = load_module_table(file);
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.error(), "The module " + module_path(file) +
                                " was built for another version of Marrowin: reinstall Marrowin");
  EXPECT_FALSE(is_mapped(file));
}

// Each module answers its own table however many are loaded, and loading one
// again answers the same table.
TEST(ProgramModule, ModulesLoadedInTurnAnswerTheirOwnTables) {
  const auto curl = load_module_table("marrowin_curl.so");
  ASSERT_TRUE(curl) << curl.error();
  const auto test_module = load_module_table("marrowin_test_module.so");
  ASSERT_TRUE(test_module) << test_module.error();
  EXPECT_NE(*test_module, *curl);
  EXPECT_EQ(*static_cast<const int*>(*test_module), 42);
  const auto again = load_module_table("marrowin_test_module.so");
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ(*again, *test_module);
}

}  // namespace
}  // namespace marrowin
