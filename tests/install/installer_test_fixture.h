// In-process installer tests: drive C: is a scratch directory, the distribution lies in
// C:\DIST (the current directory), and the installer state is fresh for every test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "install/installer_state.h"
#include "platform/dos.h"
#include "tests/install/console_capture.h"
#include "tests/install/install_fixture.h"

namespace install_test {

class InstallerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch_.path.empty());
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    saved_cwd_ = cwd;
    fs::create_directories(C());
    WriteDistribution(C() / "DIST");
    setenv("VIQ_DRIVE_C", C().c_str(), 1);
    unsetenv("VIQ_FAULT");
    unsetenv("COMSPEC");
    ASSERT_EQ(chdir((C() / "DIST").c_str()), 0);
    platform::dos::Reset();
    install::ResetState();
    install::State.SourceDir = "C:\\DIST\\";
    install::State.DistributionStamp = kDistributionStamp;
    install::State.MarkerPosition = kMarker;
  }

  void TearDown() override {
    EXPECT_EQ(chdir(saved_cwd_.c_str()), 0);
    unsetenv("VIQ_DRIVE_C");
    unsetenv("VIQ_FAULT");
    unsetenv("COMSPEC");
    platform::dos::Reset();
  }

  // The host directory of drive C:.
  fs::path C() const { return scratch_.path / "c"; }

  // Makes C:\VIQ hold the seven files (as after the copy) and the current directory.
  void InstalledTarget() {
    for (const auto& [name, bytes] : DistributionFiles()) WriteBytes(C() / "VIQ" / name, bytes);
    install::State.TargetDir = "C:\\VIQ\\";
    ASSERT_EQ(chdir((C() / "VIQ").c_str()), 0);
    platform::dos::Reset();
  }

  // Sets VIQ_FAULT and lets the file services read it afresh.
  static void Fault(const std::string& faults) {
    setenv("VIQ_FAULT", faults.c_str(), 1);
    platform::dos::Reset();
  }

  std::string Console(const std::string& answers, const std::function<void()>& body) {
    return WithConsole(scratch_.path, answers, body);
  }

  ScratchDir scratch_;
  std::string saved_cwd_;
};

}  // namespace install_test
