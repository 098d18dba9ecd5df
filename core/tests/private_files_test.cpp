// Rights of the files in the data folder.
#include "core/base/private_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/tests/db_test_support.h"

namespace marrowin {
namespace {

using std::filesystem::perms;
using testing::TempFolder;

perms rights_of(const std::filesystem::path& file) {
  return std::filesystem::symlink_status(file).permissions();
}

// Only the owner's right to write is added: the group's rights stay, and
// a link is left as it is, with the file it names.
TEST(OwnersRightToWrite, IsAddedToTheRightsARegularFileHas) {
  constexpr perms kGroupReads = perms::owner_read | perms::group_read;
  const TempFolder folder;
  const auto named = folder.path() / "named";
  const auto link = folder.path() / "link";
  std::ofstream{named} << "kept";
  std::filesystem::create_symlink(named, link);
  const struct {
    const char* name;
    std::filesystem::path given;
    perms before;
    perms after;
  } cases[] = {
      {"a file the group may read", named, kGroupReads, kGroupReads | perms::owner_write},
      {"a file the owner may already write", named, perms::owner_read | perms::owner_write,
       perms::owner_read | perms::owner_write},
      {"a link to a file", link, kGroupReads, kGroupReads},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::permissions(named, c.before);
    give_owner_the_right_to_write(c.given);
    EXPECT_EQ(rights_of(named), c.after);
  }
}

// Closing a descriptor of a file drops every lock the process holds on it;
// the engine's lock on the log's index must outlive the change of rights.
TEST(OwnersRightToWrite, KeepsTheLocksTheProcessHolds) {
  const TempFolder folder;
  const auto index = folder.path() / "marrowin.db-shm";
  std::ofstream{index} << "index";
  std::filesystem::permissions(index, perms::owner_read);
  const int fd = ::open(index.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  struct flock lock {};
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;
  lock.l_len = 1;
  ASSERT_EQ(::fcntl(fd, F_SETLK, &lock), 0);

  give_owner_the_right_to_write(index);

  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    const int other = ::open(index.c_str(), O_RDWR | O_CLOEXEC);
    struct flock wanted {};
    wanted.l_type = F_WRLCK;
    wanted.l_whence = SEEK_SET;
    wanted.l_len = 1;
    const bool held =
        other >= 0 && ::fcntl(other, F_GETLK, &wanted) == 0 && wanted.l_type != F_UNLCK;
    ::_exit(held ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the lock was dropped";
  ::close(fd);
}

}  // namespace
}  // namespace marrowin
