// End-to-end runs of build/bin/install: a stand-in distribution in C:\DIST on a scratch
// drive C:, the answers on standard input, standard output and error caught apart.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/install/install_fixture.h"

namespace install_test {

struct InstallRun {
  int exit_code = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

class InstallScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch_.path.empty());
    fs::create_directories(C());
    WriteDistribution(C() / "DIST");
  }

  fs::path C() const { return scratch_.path / "c"; }

  // Runs the installer in C:\DIST (or `start`, below C:) with `answers` on standard
  // input and `environment` ("NAME=VALUE") beside the drive mapping.
  InstallRun Install(const std::string& answers, std::vector<std::string> environment = {},
                     const fs::path& start = "DIST") {
    const fs::path in_path = scratch_.path / "stdin.txt";
    const fs::path out_path = scratch_.path / "stdout.txt";
    const fs::path err_path = scratch_.path / "stderr.txt";
    WriteBytes(in_path, answers);
    environment.push_back("VIQ_DRIVE_C=" + C().string());
    if (const char* tz = std::getenv("TZ")) environment.push_back(std::string("TZ=") + tz);
    const std::string program = std::string(VIQ_BIN_DIR) + "/install";
    const fs::path directory = C() / start;

    const pid_t child = fork();
    if (child == 0) {
      int in = open(in_path.c_str(), O_RDONLY);
      int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || out < 0 || err < 0 || chdir(directory.c_str()) != 0) _exit(126);
      dup2(in, 0);
      dup2(out, 1);
      dup2(err, 2);
      std::vector<char*> env;
      for (std::string& entry : environment) env.push_back(entry.data());
      env.push_back(nullptr);
      char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
      execve(program.c_str(), argv, env.data());
      _exit(127);
    }
    InstallRun run;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
      run.exit_code = WEXITSTATUS(status);
    }
    run.out = ReadBytes(out_path);
    run.err = ReadBytes(err_path);
    return run;
  }

  // Every regular file below C: with its bytes, for "nothing changed" checks.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(C())) {
      if (entry.is_regular_file()) {
        files[fs::relative(entry.path(), C()).string()] = ReadBytes(entry.path());
      }
    }
    return files;
  }

  ScratchDir scratch_;
};

}  // namespace install_test
