// Child processes on POSIX hosts: posix_spawn with file actions for the standard streams
// and the working directory, a process descriptor for waiting with a limit (the host's
// own: host/posix/beyond_posix.h), waitid(WNOWAIT) so that an
// ended child stays readable until it is collected.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "platform/host/child_process.h"
#include "platform/host/child_process_files.h"
#include "platform/host/posix/beyond_posix.h"

namespace platform::child_process {

namespace fs = std::filesystem;

// Starts a program with posix_spawn, lets the caller wait for it, with or without a limit, or
// signal it, and hands back its exit status and caught output. The constructor prepares the stream
// files and spawns. WaitForEnd only observes the end and leaves the child uncollected, so its pid
// stays reserved and Terminate and Kill cannot hit a stranger. Finish collects the child, after
// which the pid must not be used. This state lives in Host, whose destructor cleans up whatever
// Finish did not.
struct Child::Host {
  std::string program;
  pid_t pid = -1;
  int pidfd = -1;          // -1 where the host gives none: waits with a limit then fail
  int pidfd_error = 0;     // why there is none
  bool ended = false;      // seen ended, not yet collected
  bool collected = false;  // waited for: pid is no longer ours
  bool capture = false;
  fs::path io;  // the directory of the streams' files, when any

  ~Host() {
    // A pid of -1 must never reach kill, which would signal every process this user may signal.
    // SIGKILL goes first so that the waitpid below cannot wait on a child that runs on; the wait
    // leaves no zombie.
    if (pid > 0 && !collected) {
      kill(pid, SIGKILL);
      int status = 0;
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }
    if (pidfd >= 0) close(pidfd);
    detail::RemoveFolder(io);
  }
};

Child::Child(const Command& command) : host_(std::make_unique<Host>()) {
  Host& host = *host_;
  host.program = command.program.string();
  host.capture = command.capture;
  host.io = detail::MakeStreamFolder(command, host.program);
  // Opened without O_CREAT below, so the "in" file has to exist once MakeStreamFolder returns. An
  // empty path leaves standard input inherited.
  const std::string in_path =
      command.input ? (host.io / "in").string() : command.input_file.string();
  const std::string out_path = (host.io / "out").string();
  const std::string err_path = (host.io / "err").string();
  const std::string directory = command.directory.string();

  std::vector<std::string> arguments = {host.program};
  arguments.insert(arguments.end(), command.arguments.begin(), command.arguments.end());
  std::vector<std::string> environment = command.environment;
  std::vector<char*> argv, envp;
  // The pointers go into the strings' own storage, so both vectors must be complete before this
  // and stay untouched until posix_spawn returns.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const int write_flags = O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY;
  if (!in_path.empty()) {
    posix_spawn_file_actions_addopen(&actions, 0, in_path.c_str(), O_RDONLY | O_NOCTTY, 0);
  }
  if (command.capture) {
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), write_flags, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), write_flags, 0644);
  } else if (!command.output_file.empty()) {
    posix_spawn_file_actions_addopen(&actions, 1, command.output_file.c_str(), write_flags, 0644);
    // Both streams share one open file and so one write position; opening the file twice would let
    // them overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  // File actions run in the order they were added, so relative stream paths are still taken from
  // this process's directory, not from the child's new one.
  if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  const int failed =
      posix_spawn(&host.pid, host.program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    // After a failed spawn the pid's value is unspecified. The throw still destroys host_, and its
    // destructor must find no child to kill.
    host.pid = -1;
    throw std::runtime_error("cannot start " + host.program + ": " + std::strerror(failed));
  }
  host.pidfd = host::beyond_posix::OpenProcessDescriptor(host.pid);
  // Kept for a later message, as errno will have changed by then. The child runs on without a
  // descriptor, and only a wait with a positive limit fails.
  if (host.pidfd < 0) host.pidfd_error = errno;
}

Child::~Child() = default;
Child::Child(Child&&) noexcept = default;
// Assigning over a Child destroys its former Host, which kills a child not yet collected.
Child& Child::operator=(Child&&) noexcept = default;

long long Child::Id() const {
  return host_->pid;
}

// No limit blocks until the end, a zero or negative limit only looks, and a positive one polls the
// process descriptor first.
bool Child::WaitForEnd(std::optional<std::chrono::milliseconds> limit) {
  Host& host = *host_;
  if (host.ended || host.collected) return true;
  if (limit && limit->count() > 0) {
    if (host.pidfd < 0) {
      throw std::runtime_error("cannot keep a time limit on " + host.program +
                               ": no process descriptor (" + std::strerror(host.pidfd_error) + ")");
    }
    const auto deadline = std::chrono::steady_clock::now() + *limit;
    while (true) {
      // Recomputed on each turn, so that interrupted polls do not stretch the limit.
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd end = {host.pidfd, POLLIN, 0};
      const int ready = poll(&end, 1, static_cast<int>(std::max<long long>(0, left.count())));
      if (ready > 0) break;
      if (ready == 0) return false;
      if (errno != EINTR) {
        throw std::runtime_error("cannot keep a time limit on " + host.program + ": " +
                                 std::strerror(errno));
      }
    }
  }
  // The end itself, seen without collecting the child.
  siginfo_t info{};
  const int options = WEXITED | WNOWAIT | (limit ? WNOHANG : 0);
  while (waitid(P_PID, static_cast<id_t>(host.pid), &info, options) != 0) {
    if (errno != EINTR)
      throw std::runtime_error("lost " + host.program + ": " + std::strerror(errno));
  }
  // With WNOHANG, waitid also succeeds when the child still runs; si_pid is then 0 and the answer
  // is false.
  host.ended = info.si_pid == host.pid;
  return host.ended;
}

void Child::Terminate() {
  if (!host_->collected) kill(host_->pid, SIGTERM);
}

void Child::Kill() {
  if (!host_->collected) kill(host_->pid, SIGKILL);
}

// Blocks until the child ends. Only the call that collects the child fills in the exit code and
// signal; caught streams are read after that, when the child writes no more.
Outcome Child::Finish() {
  Host& host = *host_;
  Outcome outcome;
  if (!host.collected) {
    int status = 0;
    while (waitpid(host.pid, &status, 0) < 0) {
      if (errno != EINTR)
        throw std::runtime_error("lost " + host.program + ": " + std::strerror(errno));
    }
    host.collected = true;
    host.ended = true;
    if (WIFEXITED(status)) {
      outcome.exit_code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
      outcome.signal = WTERMSIG(status);
      // The shell's convention: a child ended by SIGKILL (9) gives 137.
      outcome.exit_code = 128 + outcome.signal;
    }
  }
  if (host.capture) detail::ReadCaughtStreams(host.io, outcome);
  return outcome;
}

}  // namespace platform::child_process
