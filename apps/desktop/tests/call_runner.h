// Runs `marrowin call` as a child process against a data directory of the
// test's own, for black-box tests of the command bridge.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace marrowin {

struct CallOutcome {
  int exit_code = -1;
  std::string out;
  std::string err;
};

class CallRunner {
 public:
  // A fresh temporary data directory, removed with the runner.
  CallRunner();
  ~CallRunner();

  void set_env(const std::string& name, const std::string& value) { env_[name] = value; }
  // Runs the program through `command`, which runs what follows it, for
  // example in a mount namespace of its own.
  void set_wrapper(std::vector<std::string> command) { wrapper_ = std::move(command); }
  // As root, runs the program as the user "nobody" and hands the data
  // directory, with everything in it, to that user, so that a test of file
  // rights binds the program as it binds a user; anyone else runs it as
  // themselves. Files made in the directory later are handed over by calling
  // this again.
  void run_as_unprivileged_user();
  // The same without handing over the data directory: the program then has
  // only the rights that the directory's owner gives others.
  void run_as_unprivileged_guest();
  // The child's standard output: the runner's own file, which `out` reads
  // back (the default), another file (such as /dev/full), none at all, or a
  // pipe whose reader has already closed it.
  void send_stdout_to(const std::filesystem::path& file) { stdout_ = file; }
  void close_stdout() { stdout_ = NoOutput{}; }
  void send_stdout_to_closed_pipe() { stdout_ = ClosedPipe{}; }
  const std::filesystem::path& data_dir() const { return data_dir_; }
  // What the runs so far wrote to marrowin.log in the data directory.
  std::string log() const;

  CallOutcome call(const std::string& command, const std::string& args_json = "{}") const;
  // `input` is the child's standard input (empty: /dev/null).
  CallOutcome run(const std::vector<std::string>& args, const std::string& input = "") const;
  // The same in two steps, for a child to be watched or killed meanwhile; an
  // outcome killed by a signal has the exit code 128 + the signal.
  pid_t start(const std::vector<std::string>& args, const std::string& input = "") const;
  CallOutcome wait(pid_t child) const;

 private:
  std::filesystem::path data_dir_;
  std::map<std::string, std::string> env_;
  std::vector<std::string> wrapper_;
  struct NoOutput {};
  struct ClosedPipe {};
  std::variant<std::filesystem::path, NoOutput, ClosedPipe> stdout_;
};

}  // namespace marrowin
