#include "core/base/program_module.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/base/program_files.h"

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

}  // namespace
}  // namespace marrowin
