// A fresh host directory for each test, with the environment the DOS services read set
// for the test alone: every VIQ_DRIVE_* and the other variables the programs read are
// unset first (so nothing of the caller's environment leaks in), the test maps drives and
// injects faults through this fixture, and afterwards the environment, the current
// directory and the DOS services are as before and the directory is gone.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/dos/dos.h"
#include "platform/host/host_places.h"
#include "tests/support/file_facts.h"
#include "tests/support/scoped_environment.h"

namespace test_support {

class ScratchDrive : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = platform::host::MakeTempDirectory("viq-test");
    saved_cwd_ = std::filesystem::current_path();
    for (char letter = 'A'; letter <= 'Z'; ++letter) env_.Unset(std::string("VIQ_DRIVE_") + letter);
    for (const char* name : {"VIQ_FAULT", "VIQ_SCRIPT", "VIQ_SCREENSHOT", "VIQ_PARENT_IMAGE",
                             "VIQ_TRACE", "COMSPEC"}) {
      env_.Unset(name);
    }
    env_.Set("VIQ_DOS_CONF", "");  // no DOS emulator configuration of the user's is read
    platform::dos::Reset();
  }

  void TearDown() override {
    std::error_code error;
    std::filesystem::current_path(saved_cwd_, error);
    EXPECT_FALSE(error) << "expected the test's directory back, got " << error.message();
    env_.Restore();
    platform::dos::Reset();
    RemoveTree(root_);
  }

  // The scratch directory (its path has no link in it).
  const std::filesystem::path& Root() const { return root_; }

  // The host path of `relative` (UTF-8, with "/" between its parts) inside the scratch
  // directory, in the host's own spelling and in UTF-8, as the DOS services give host paths.
  std::string Host(const std::string& relative) const {
    const std::u8string text = HostPath(relative).u8string();
    return std::string(text.begin(), text.end());
  }

  // The same as a path for the host's file calls (on Windows the UTF-8 read as such, not
  // in the ANSI code page that a narrow string would be read in).
  std::filesystem::path HostPath(const std::string& relative) const {
    if (relative.empty()) return root_;
    return root_ /
           std::filesystem::path(std::u8string(relative.begin(), relative.end())).make_preferred();
  }

  void MakeHostDir(const std::string& relative) const {
    std::filesystem::create_directories(HostPath(relative));
  }

  // Whether this host's names keep case apart ("a" and "A" two files): false on Windows,
  // where a test's two spellings of one name are one file.
  bool HostNamesKeepCase() const {
    namespace fs = std::filesystem;
    const fs::path probe = root_ / "case-probe";
    std::ofstream(probe.string()).close();
    const bool apart = !fs::exists(root_ / "CASE-PROBE");
    fs::remove(probe);
    return apart;
  }

  // Whether anything (a link too, even a dangling one) has the name `relative`, spelled
  // exactly so: on a host whose names ignore case, another spelling of an existing name
  // is not enough.
  bool HostExists(const std::string& relative) const {
    namespace fs = std::filesystem;
    const fs::path path = HostPath(relative);
    std::error_code error;
    if (!fs::exists(fs::symlink_status(path, error))) return false;
    for (const auto& entry : fs::directory_iterator(path.parent_path(), error)) {
      if (entry.path().filename() == path.filename()) return true;
    }
    return false;
  }

  // Maps DOS drive `letter` to `host_dir`; the services see it from their next start
  // (StartIn, Fault or platform::dos::Reset).
  void MapDrive(char letter, const std::filesystem::path& host_dir) {
    env_.Set(std::string("VIQ_DRIVE_") + letter, host_dir.string());
  }

  // Makes the host directory `relative` the current directory and starts the services
  // afresh.
  void StartIn(const std::string& relative) {
    std::filesystem::current_path(Host(relative));
    platform::dos::Reset();
  }

  // The faults of VIQ_FAULT syntax from now on ("" for none); counting restarts.
  void Fault(const std::string& faults) {
    env_.Set("VIQ_FAULT", faults);
    platform::dos::Reset();
  }

  // Writes `bytes` to the host file `relative` (its folders made as needed).
  void WriteHost(const std::string& relative, const std::string& bytes) const {
    std::filesystem::create_directories(HostPath(relative).parent_path());
    std::ofstream(HostPath(relative), std::ios::binary) << bytes;
  }

  std::string ReadHost(const std::string& relative) const {
    std::ifstream in(HostPath(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  ScopedEnvironment env_;

 private:
  std::filesystem::path root_;
  std::filesystem::path saved_cwd_;
};

}  // namespace test_support
