#include "program_runs.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace bench {

namespace {

double Now_s() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

int ExitCode(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Only what every run needs from our environment, so that no VIQ_ variable of the caller
// changes what is measured.
std::vector<std::string> Environment(const Launch& launch) {
  std::vector<std::string> environment;
  for (const char* name : {"PATH", "HOME", "DISPLAY", "XAUTHORITY", "TZ"}) {
    if (const char* value = std::getenv(name)) {
      if (!launch.env.contains(name)) environment.push_back(std::string(name) + "=" + value);
    }
  }
  for (const auto& [name, value] : launch.env) environment.push_back(name + "=" + value);
  return environment;
}

pid_t Spawn(const Launch& launch) {
  std::vector<std::string> environment = Environment(launch);
  std::vector<std::string> arguments = {launch.program};
  arguments.insert(arguments.end(), launch.arguments.begin(), launch.arguments.end());
  std::vector<char*> envp, argv;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, launch.input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, launch.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  if (!launch.cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, launch.cwd.c_str());
  pid_t pid = -1;
  const int failed =
      posix_spawn(&pid, launch.program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) throw std::runtime_error("cannot start " + launch.program);
  return pid;
}

}  // namespace

Launch Command(std::string program, std::vector<std::string> arguments) {
  Launch launch;
  launch.program = std::move(program);
  launch.arguments = std::move(arguments);
  return launch;
}

namespace {

// A field "NAME: VALUE" of a /proc file of the process, -1 where it is missing.
long long ProcField(pid_t pid, const char* file, const std::string& name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(name + ":", 0) == 0) return std::stoll(line.substr(name.size() + 1));
  }
  return -1;
}

}  // namespace

Finished RunTimed(const Launch& launch) {
  const double start = Now_s();
  const pid_t pid = Spawn(launch);
  // The ended program is looked at before it is reaped: its counts of system calls
  // stay readable until then.
  siginfo_t info{};
  waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT);
  Finished finished;
  finished.elapsed_s = Now_s() - start;
  finished.write_calls = ProcField(pid, "io", "syscw");
  int status = 0;
  waitpid(pid, &status, 0);
  finished.exit_code = ExitCode(status);
  return finished;
}

Running::Running(const Launch& launch) : pid_(Spawn(launch)) {}

Running::~Running() {
  if (pid_ > 0) Stop();
}

bool Running::Alive() {
  if (pid_ <= 0) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
  exit_code_ = ExitCode(status);
  pid_ = -1;
  return false;
}

double Running::CpuSeconds() const {
  // The process's CPU clock counts every thread, ended ones too, in nanoseconds; else
  // the user and system ticks of the process's status line (every thread too).
  clockid_t clock{};
  timespec used{};
  if (clock_getcpuclockid(pid_, &clock) == 0 && clock_gettime(clock, &used) == 0) {
    return double(used.tv_sec) + double(used.tv_nsec) * 1e-9;
  }

  std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The name in parentheses may hold blanks; the fields are counted after its end.
  const size_t end_of_name = stat.rfind(')');
  if (end_of_name == std::string::npos) return -1;
  std::istringstream fields(stat.substr(end_of_name + 2));
  std::string field;
  long long utime = 0, stime = 0;
  for (int number = 3; fields >> field; ++number) {
    if (number == 14) utime = std::stoll(field);
    if (number == 15) {
      stime = std::stoll(field);
      break;
    }
  }
  return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

long long Running::ResidentBytes() const {
  const long long kib = ProcField(pid_, "status", "VmRSS");
  return kib < 0 ? -1 : kib * 1024;
}

int Running::Threads() const {
  return int(ProcField(pid_, "status", "Threads"));
}

int Running::Stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    exit_code_ = ExitCode(status);
    pid_ = -1;
  }
  return exit_code_;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace bench
