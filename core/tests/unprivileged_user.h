// Runs part of a test as a user without the superuser's rights, so that a
// test of file rights means the same when the suite runs as root, as CI does.
// As root the work runs in a child process that has become the user
// "nobody"; as anyone else it runs right here. Either way the test gets back
// the text the work returned.
//
//   give_to_unprivileged_user(folder.path());
//   EXPECT_EQ(as_unprivileged_user([&] { return try_to_open(path); }), "...");
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace marrowin::testing {

inline constexpr uid_t kNobody = 65534;

// As root, hands the file or folder and everything in it to "nobody".
inline void give_to_unprivileged_user(const std::filesystem::path& path) {
  if (::geteuid() != 0)
    return;
  (void)::lchown(path.c_str(), kNobody, kNobody);
  if (!std::filesystem::is_directory(path))
    return;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
    (void)::lchown(entry.path().c_str(), kNobody, kNobody);
}

inline std::string as_unprivileged_user(const std::function<std::string()>& work) {
  if (::geteuid() != 0)
    return work();
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0)
    return "no pipe to the child process";
  const pid_t child = ::fork();
  if (child == -1)
    return "no child process";
  if (child == 0) {
    ::close(pipe_ends[0]);
    const bool dropped =
        ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
    const std::string text = dropped ? work() : "could not become the user nobody";
    (void)!::write(pipe_ends[1], text.data(), text.size());
    ::_exit(0);
  }
  ::close(pipe_ends[1]);
  std::string text;
  char buffer[512];
  for (ssize_t got; (got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(got));
  ::close(pipe_ends[0]);
  ::waitpid(child, nullptr, 0);
  return text;
}

}  // namespace marrowin::testing
