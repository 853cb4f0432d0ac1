#include "program_runs.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "platform/host/environment.h"

namespace bench {

namespace {

double Now_s() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Only what every run needs from our environment, so that no VIQ_ variable of the caller
// changes what is measured.
std::vector<std::string> Environment(const Launch& launch) {
  std::vector<std::string> environment;
  for (const char* name : {"PATH", "HOME", "DISPLAY", "XAUTHORITY", "TZ"}) {
    if (const std::optional<std::string> value = platform::environment::Get(name)) {
      if (!launch.env.contains(name)) environment.push_back(std::string(name) + "=" + *value);
    }
  }
  for (const auto& [name, value] : launch.env) environment.push_back(name + "=" + value);
  return environment;
}

platform::child_process::Command Spawning(const Launch& launch) {
  platform::child_process::Command command;
  command.program = launch.program;
  command.arguments = launch.arguments;
  command.environment = Environment(launch);
  command.directory = launch.cwd;
  command.input_file = launch.input;
  command.output_file = launch.output;
  return command;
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
  platform::child_process::Child child(Spawning(launch));
  // The ended program is looked at before it is collected: its counts of system calls
  // stay readable until then.
  child.WaitForEnd();
  Finished finished;
  finished.elapsed_s = Now_s() - start;
  finished.write_calls = ProcField(pid_t(child.Id()), "io", "syscw");
  // The CPU time of the children this process has collected, before and after this one.
  const auto children_cpu_s = [] {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  };
  const double cpu_before = children_cpu_s();
  finished.exit_code = child.Finish().exit_code;
  finished.cpu_s = children_cpu_s() - cpu_before;
  return finished;
}

Running::Running(const Launch& launch)
    : child_(std::make_unique<platform::child_process::Child>(Spawning(launch))) {}

Running::~Running() {
  if (child_) Stop();
}

bool Running::Alive() {
  if (!child_) return false;
  if (!child_->Ended()) return true;
  exit_code_ = child_->Finish().exit_code;
  child_.reset();
  return false;
}

double Running::CpuSeconds() const {
  // The process's CPU clock counts every thread, ended ones too, in nanoseconds; else
  // the user and system ticks of the process's status line (every thread too).
  if (!child_) return -1;
  const pid_t pid = pid_t(child_->Id());
  clockid_t clock{};
  timespec used{};
  if (clock_getcpuclockid(pid, &clock) == 0 && clock_gettime(clock, &used) == 0) {
    return double(used.tv_sec) + double(used.tv_nsec) * 1e-9;
  }

  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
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
  if (!child_) return -1;
  const long long kib = ProcField(pid_t(child_->Id()), "status", "VmRSS");
  return kib < 0 ? -1 : kib * 1024;
}

int Running::Threads() const {
  if (!child_) return -1;
  return int(ProcField(pid_t(child_->Id()), "status", "Threads"));
}

int Running::Stop() {
  if (child_) {
    child_->Terminate();
    exit_code_ = child_->Finish().exit_code;
    child_.reset();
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
