// Where an export may write, and that writing replaces a file whole or not
// at all.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "apps/desktop/src/resume_cmds/export_checks.h"
#include "apps/desktop/src/resume_cmds/pdf_file.h"
#include "core/tests/db_test_support.h"

namespace marrowin {
namespace {

namespace fs = std::filesystem;

// Reads in binary so the comparison is byte for byte. A file that can't be opened reads as an
// empty string, which no expected content here matches.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ExportPath, OnlyAbsolutePdfPathsOutsideTheDataDirectory) {
  testing::TempFolder home;
  const fs::path data = home.path() / "data";
  fs::create_directories(data / "sub");
  // A path through this link reaches the data directory without naming it, so comparing the text
  // of paths would let it pass.
  fs::create_directory_symlink(data, home.path() / "link");
  const std::string root = home.path().string();
  struct Case {
    std::string path;
    std::string refusal;  // empty when allowed
  };
  // "data-other" shares its first letters with "data" but is a different folder, so the comparison
  // has to go by whole path components. "elsewhere" is never created, yet the ".." after it must
  // still lead back into data.
  const std::vector<Case> cases = {
      {root + "/letter.pdf", ""},
      {root + "/Letter.PDF", ""},
      {root + "/data-other/x.pdf", ""},
      {"letter.pdf", "choose a full path, starting at /"},
      {"../letter.pdf", "choose a full path, starting at /"},
      {root + "/letter.txt", "the file name must end in .pdf"},
      {root + "/.pdf", "the file name must end in .pdf"},
      {root + "/letter.pdf/", "the file name must end in .pdf"},
      {root + "/data/marrowin.pdf", "that folder holds Marrowin's own data"},
      {root + "/data/sub/../x.pdf", "that folder holds Marrowin's own data"},
      {root + "/elsewhere/../data/x.pdf", "that folder holds Marrowin's own data"},
      {root + "/link/x.pdf", "that folder holds Marrowin's own data"},
  };
  for (const Case& c : cases) {
    auto checked = check_export_path(c.path, data);
    if (c.refusal.empty()) {
      EXPECT_TRUE(checked) << c.path;
    } else {
      // The literal stands in for an error when a path is wrongly allowed, since there is then no
      // error to read.
      EXPECT_EQ(checked ? "allowed" : checked.error(),
                "Couldn't write " + c.path + ": " + c.refusal);
    }
  }
}

TEST(PdfFile, ReplacesWholeAndLeavesNoTemporaryFile) {
  testing::TempFolder folder;
  const fs::path target = folder.path() / "out.pdf";
  // The longer content goes first: writing "%PDF-2" over it without truncating would leave
  // "%PDF-2ong first version".
  ASSERT_TRUE(write_pdf_file(target.string(), "%PDF-long first version"));
  ASSERT_TRUE(write_pdf_file(target.string(), "%PDF-2"));
  EXPECT_EQ(read_file(target), "%PDF-2");
  // The one entry is the target itself; a leftover temporary file would make it two.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);

  const std::string missing = (folder.path() / "no-such-folder" / "x.pdf").string();
  EXPECT_EQ(write_pdf_file(missing, "%PDF").error(),
            "Couldn't write " + missing + ": No such file or directory");
}

TEST(PdfFile, AFailedWriteKeepsTheEarlierFile) {
  testing::TempFolder folder;
  const fs::path target = folder.path() / "out.pdf";
  ASSERT_TRUE(write_pdf_file(target.string(), "%PDF-good"));
  // A file size limit makes the write itself fail part-way.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Going over the limit raises SIGXFSZ, which by default kills the process. Ignored, it lets the
  // write fail with EFBIG, the "File too large" below.
  auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit drops, because an unprivileged process can't raise a lowered hard limit
  // again.
  small.rlim_cur = 4;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The limit covers the whole process, so it is restored before any assertion can return early.
  auto failed = write_pdf_file(target.string(), "%PDF-a much longer replacement");
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous_handler);

  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "Couldn't write " + target.string() + ": File too large");
  EXPECT_EQ(read_file(target), "%PDF-good");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace marrowin
