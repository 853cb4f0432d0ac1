// End-to-end runs of build/bin/install: a stand-in distribution in C:\DIST on a scratch
// drive C:, the answers on standard input, standard output and error caught apart.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "scenario.h"
#include "tests/install/install_fixture.h"
#include "tests/support/scratch_drive.h"

namespace install_test {

struct InstallRun {
  int exit_code = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

class InstallScenario : public test_support::ScratchDrive {
 protected:
  void SetUp() override {
    ScratchDrive::SetUp();
    fs::create_directories(C());
    WriteDistribution(C() / "DIST");
  }

  fs::path C() const { return Root() / "c"; }

  // Runs the installer in C:\DIST (or `start`, below C:) with `answers` on standard
  // input and `environment` ("NAME=VALUE") beside the drive mapping.
  InstallRun Install(const std::string& answers, std::vector<std::string> environment = {},
                     const fs::path& start = "DIST") {
    std::map<std::string, std::string> env;
    for (const std::string& entry : environment) {
      const size_t equals = entry.find('=');
      env[entry.substr(0, equals)] = entry.substr(equals + 1);
    }
    env["VIQ_DRIVE_C"] = C().string();
    const scenario::Result run = scenario::Run("install", {}, env, C() / start, answers);
    return {run.exit_code, run.out, run.err};
  }

  // The line on standard error that ends a completed installation into `dos_dir`, whose
  // host folder is `host`.
  static std::string InstalledLine(const std::string& dos_dir, const fs::path& host) {
    return "install: the file manager is installed in " + dos_dir + " (" +
           fs::path(host).make_preferred().string() + ")\n";
  }

  // Every entry below C:, a regular file with its bytes, for "nothing made or changed"
  // checks.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(C())) {
      const std::string name = fs::relative(entry.path(), C()).string();
      files[name] = entry.is_regular_file() ? ReadBytes(entry.path()) : "(not a file)";
    }
    return files;
  }
};

}  // namespace install_test
