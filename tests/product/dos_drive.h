// A fresh host directory mapped as drive C: for each test; the file manager's directory is
// C:\VIQ\. Tests put files there byte for byte and read them back the same way.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/stop.h"
#include "platform/dos/dos.h"
#include "tests/support/scratch_drive.h"

namespace product_test {

inline constexpr char kProgramDir[] = "C:\\VIQ\\";

class DosDrive : public test_support::ScratchDrive {
 protected:
  void SetUp() override {
    ScratchDrive::SetUp();
    std::filesystem::create_directories(Root() / "VIQ");
    MapDrive('C', Root());
    platform::dos::Reset();
  }

  // The K-th call of an operation fails from now on (VIQ_FAULT syntax); counting restarts.
  void InjectFault(const std::string& fault) { Fault(fault); }
  void ClearFault() { Fault(""); }

  std::filesystem::path HostPath(const std::string& name) const { return Root() / "VIQ" / name; }

  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream out(HostPath(name), std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  std::string Get(const std::string& name) const {
    std::ifstream in(HostPath(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  bool Exists(const std::string& name) const { return std::filesystem::exists(HostPath(name)); }
};

// The DOS error number of the run-time error stop that `operation` ends with; 0 when it
// returns, -1 when it ends with a halt.
template <typename Operation>
int StopNumber(Operation operation) {
  try {
    operation();
  } catch (const platform::Stop& stop) {
    return stop.error_number;
  } catch (const platform::Halt&) {
    return -1;
  }
  return 0;
}

// Lines joined with CR LF after each, as a DOS text file holds them.
inline std::string DosText(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace product_test
