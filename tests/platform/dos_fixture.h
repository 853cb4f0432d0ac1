// A scratch host directory per test for the DOS file services: drives are mapped into
// it through VIQ_DRIVE_*, and the process starts "in" one of its folders.
#pragma once

#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/dos.h"

class DosFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/viq-dos-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    char real[PATH_MAX];
    ASSERT_NE(realpath(pattern, real), nullptr);
    root_ = real;
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    saved_cwd_ = cwd;
    ClearEnvironment();
  }

  void TearDown() override {
    EXPECT_EQ(chdir(saved_cwd_.c_str()), 0);
    ClearEnvironment();
    platform::dos::Reset();
    std::filesystem::remove_all(root_);
  }

  static void ClearEnvironment() {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      unsetenv((std::string("VIQ_DRIVE_") + letter).c_str());
    }
    unsetenv("VIQ_FAULT");
  }

  // The host path of `relative` inside the scratch directory.
  std::string Host(const std::string& relative) const {
    return relative.empty() ? root_ : root_ + "/" + relative;
  }

  void MakeHostDir(const std::string& relative) const {
    std::filesystem::create_directories(Host(relative));
  }

  void WriteHost(const std::string& relative, const std::string& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(Host(relative)).parent_path());
    std::ofstream(Host(relative), std::ios::binary) << bytes;
  }

  std::string ReadHost(const std::string& relative) const {
    std::ifstream in(Host(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  bool HostExists(const std::string& relative) const {
    struct stat info {};
    return lstat(Host(relative).c_str(), &info) == 0;
  }

  static void MapDrive(char letter, const std::string& host_dir) {
    setenv((std::string("VIQ_DRIVE_") + letter).c_str(), host_dir.c_str(), 1);
  }

  // Makes `relative` the host's current directory and starts the service afresh.
  void StartIn(const std::string& relative) const {
    ASSERT_EQ(chdir(Host(relative).c_str()), 0);
    platform::dos::Reset();
  }

  std::string root_;
  std::string saved_cwd_;
};
