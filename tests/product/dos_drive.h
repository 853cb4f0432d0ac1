// A fresh host directory mapped as drive C: for each test; the file manager's directory is
// C:\VIQ\. Tests put files there byte for byte and read them back the same way.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "platform/dos.h"
#include "platform/stop.h"

namespace product_test {

inline constexpr char kProgramDir[] = "C:\\VIQ\\";

class DosDrive : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    root_ = std::filesystem::temp_directory_path() /
            ("viq_product_" + std::to_string(random()) + "_" + std::to_string(random()));
    std::filesystem::create_directories(root_ / "VIQ");
    setenv("VIQ_DRIVE_C", root_.c_str(), 1);
    unsetenv("VIQ_FAULT");
    platform::dos::Reset();
  }

  void TearDown() override {
    unsetenv("VIQ_FAULT");
    platform::dos::Reset();
    unsetenv("VIQ_DRIVE_C");
    std::filesystem::remove_all(root_);
  }

  // The K-th call of an operation fails from now on (VIQ_FAULT syntax); counting restarts.
  void InjectFault(const std::string& fault) {
    setenv("VIQ_FAULT", fault.c_str(), 1);
    platform::dos::Reset();
  }
  void ClearFault() { InjectFault(""); }

  std::filesystem::path HostPath(const std::string& name) const { return root_ / "VIQ" / name; }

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

 private:
  std::filesystem::path root_;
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
