// In-process installer tests: drive C: is a scratch directory, the distribution lies in
// C:\DIST (the current directory), and the installer state is fresh for every test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "install/installer_state.h"
#include "platform/dos/dos.h"
#include "tests/install/console_capture.h"
#include "tests/install/install_fixture.h"
#include "tests/support/scratch_drive.h"

namespace install_test {

class InstallerTest : public test_support::ScratchDrive {
 protected:
  void SetUp() override {
    ScratchDrive::SetUp();
    fs::create_directories(C());
    WriteDistribution(C() / "DIST");
    MapDrive('C', C());
    StartIn("c/DIST");
    install::ResetState();
    install::State.SourceDir = "C:\\DIST\\";
    install::State.DistributionStamp = kDistributionStamp;
    install::State.MarkerPosition = kMarker;
  }

  // The host directory of drive C:.
  fs::path C() const { return Root() / "c"; }

  // Makes C:\VIQ hold the seven files (as after the copy) and the current directory.
  void InstalledTarget() {
    for (const auto& [name, bytes] : DistributionFiles()) WriteBytes(C() / "VIQ" / name, bytes);
    install::State.TargetDir = "C:\\VIQ\\";
    StartIn("c/VIQ");
  }

  std::string Console(const std::string& answers, const std::function<void()>& body) {
    return WithConsole(Root(), answers, body);
  }
};

}  // namespace install_test
