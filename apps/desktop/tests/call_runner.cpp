#include "apps/desktop/tests/call_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "core/tests/unprivileged_user.h"

extern char** environ;

namespace marrowin {
namespace {

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

CallRunner::CallRunner() {
  std::random_device random;
  data_dir_ = std::filesystem::temp_directory_path() /
              ("marrowin-test-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
  std::filesystem::create_directories(data_dir_);
  env_["MARROWIN_DATA_DIR"] = data_dir_.string();
  stdout_ = data_dir_ / "call.stdout";
}

CallRunner::~CallRunner() {
  std::error_code ignored;
  std::filesystem::remove_all(data_dir_, ignored);
}

void CallRunner::run_as_unprivileged_user() {
  testing::give_to_unprivileged_user(data_dir_);
  run_as_unprivileged_guest();
}

void CallRunner::run_as_unprivileged_guest() {
  if (::geteuid() != 0)
    return;
  const std::string nobody = std::to_string(testing::kNobody);
  wrapper_ = {"setpriv", "--reuid=" + nobody, "--regid=" + nobody, "--clear-groups"};
}

std::string CallRunner::log() const {
  return read_file(data_dir_ / "marrowin.log");
}

CallOutcome CallRunner::call(const std::string& command, const std::string& args_json) const {
  return run({"call", command, args_json});
}

CallOutcome CallRunner::run(const std::vector<std::string>& args, const std::string& input) const {
  return wait(start(args, input));
}

pid_t CallRunner::start(const std::vector<std::string>& args, const std::string& input) const {
  const auto err_path = data_dir_ / "call.stderr";
  const auto in_path =
      input.empty() ? std::filesystem::path("/dev/null") : data_dir_ / "call.stdin";
  if (!input.empty())
    std::ofstream(in_path, std::ios::binary) << input;

  std::vector<std::string> owned_env;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    if (!env_.count(entry.substr(0, entry.find('='))))
      owned_env.push_back(entry);
  }
  for (const auto& [name, value] : env_)
    owned_env.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (auto& entry : owned_env)
    envp.push_back(entry.data());
  envp.push_back(nullptr);

  std::vector<std::string> owned_args = wrapper_;
  owned_args.push_back(MARROWIN_BINARY);
  owned_args.insert(owned_args.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& arg : owned_args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in_path.c_str(), O_RDONLY, 0);
  // The writing end of a pipe for standard output, held until the child has it.
  int pipe_writer = -1;
  if (const auto* file = std::get_if<std::filesystem::path>(&stdout_)) {
    posix_spawn_file_actions_addopen(&actions, 1, file->c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
  } else if (std::holds_alternative<NoOutput>(stdout_)) {
    posix_spawn_file_actions_addclose(&actions, 1);
  } else if (int ends[2]; ::pipe2(ends, O_CLOEXEC) == 0) {
    ::close(ends[0]);
    pipe_writer = ends[1];
    posix_spawn_file_actions_adddup2(&actions, pipe_writer, 1);
  }
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  // The child starts with SIGPIPE's default action, as from a shell, whatever
  // this process does with it.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t default_signals;
  sigemptyset(&default_signals);
  sigaddset(&default_signals, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &default_signals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0)
    pid = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (pipe_writer >= 0)
    ::close(pipe_writer);
  return pid;
}

CallOutcome CallRunner::wait(pid_t child) const {
  CallOutcome outcome;
  if (child > 0) {
    int status = 0;
    waitpid(child, &status, 0);
    outcome.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  outcome.out = read_file(data_dir_ / "call.stdout");
  outcome.err = read_file(data_dir_ / "call.stderr");
  return outcome;
}

}  // namespace marrowin
