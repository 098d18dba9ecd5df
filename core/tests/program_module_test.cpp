#include "core/base/program_module.h"

#include <gtest/gtest.h>

#include "core/base/program_files.h"

namespace marrowin {
namespace {

class Service {
 public:
  virtual ~Service() = default;
};

TEST(ProgramModule, ProgramFilesLieBesideTheFolderOfTheExecutable) {
  // Test programs run from bin/ of the build folder, like the application.
  const auto folder = program_files_directory();
  EXPECT_EQ(folder.filename(), "marrowin");
  EXPECT_EQ(folder.parent_path().filename(), "lib");
}

TEST(ProgramModule, AModuleThatDoesNotLoadFailsEveryUseWithTheLoadersText) {
  ServiceOnFirstUse<Service> service("marrowin_no_such_module.so", "marrowin_no_such_entry");
  auto first = service.get();
  ASSERT_FALSE(first);
  EXPECT_NE(first.error().find("marrowin_no_such_module.so"), std::string::npos) << first.error();
  auto again = service.get();
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error(), first.error());
}

}  // namespace
}  // namespace marrowin
