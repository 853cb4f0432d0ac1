#include "scenario.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace scenario {

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "viq-scenario-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

namespace {

std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

Result Run(const std::string& program, const std::vector<std::string>& arguments,
           const std::map<std::string, std::string>& env, const fs::path& cwd,
           const std::string& input, int limit_s) {
  TempDir io;
  WriteText(io.path() / "in", input);
  const std::string binary =
      program.find('/') == std::string::npos ? std::string(VIQ_BIN_DIR) + "/" + program : program;

  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) {
    if (std::strncmp(*e, "VIQ_", 4) != 0 && std::strncmp(*e, "NO_COLOR=", 9) != 0) {
      environment.push_back(*e);
    }
  }
  for (const auto& [name, value] : env) environment.push_back(name + "=" + value);
  std::vector<char*> envp, argv;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = {binary};
  args.insert(args.end(), arguments.begin(), arguments.end());
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, (io.path() / "in").c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, (io.path() / "out").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, (io.path() / "err").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + binary);
  Result result;
  // The end of the child, or the time limit, whichever comes first.
  const int process = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (process >= 0) {
    pollfd ended = {process, POLLIN, 0};
    if (poll(&ended, 1, limit_s * 1000) == 0) {
      kill(pid, SIGKILL);
      result.timed_out = true;
    }
    close(process);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!result.timed_out) {
    result.crashed = WIFSIGNALED(status);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  result.out = Slurp(io.path() / "out");
  result.err = Slurp(io.path() / "err");
  return result;
}

void MakeDistribution(const fs::path& dir, const std::vector<std::string>& options) {
  fs::create_directories(dir);
  std::vector<std::string> arguments = {dir.string()};
  arguments.insert(arguments.end(), options.begin(), options.end());
  const Result made = Run("viq-mkdist", arguments, {}, dir);
  if (made.exit_code != 0) throw std::runtime_error("viq-mkdist failed: " + made.err);
}

std::vector<uint8_t> ReadBytes(const fs::path& file) {
  const std::string text = Slurp(file);
  return std::vector<uint8_t>(text.begin(), text.end());
}

std::string ReadText(const fs::path& file) {
  return Slurp(file);
}

void WriteText(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
}

}  // namespace scenario
