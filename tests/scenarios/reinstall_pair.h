// A reinstall over an installation whose archivers the user changed (ARJ deleted in
// VIQCFG): the installation as the user left it, a newer distribution in C:\NEW with a
// table of its own, and what the file manager reads of the archiver pair.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "scenario.h"
#include "timed_run.h"

namespace reinstall_test {

namespace fs = std::filesystem;
using scenario::Result;

inline std::string Dos(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

using scenario::ArchiverPairing;

inline const std::string kKeepList = "c:\\viq\n\n\n";
inline const std::string kNewList = "c:\\viq\nc:\\arc\n\n";

class ReinstallPair : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(C() / "ARC");
    for (const char* program : {"arj.exe", "pkunzip.exe", "lha.exe"}) {
      scenario::WriteText(C() / "ARC" / program, "program");
    }
    scenario::MakeDistribution(C() / "DIST", {"--table", "ARJZIPLZH"});
    // The newer distribution comes with a table of its own, unlike any installation's, and
    // a delay of its own, so that its VIQ.PRG is told from the old one.
    scenario::MakeDistribution(C() / "NEW", {"--table", "RARZIPARJ", "--delay", "20"});
    const Result first = Install("DIST", kNewList);
    ASSERT_EQ(first.exit_code, 0) << scenario::Describe(first);
    fresh_ = ArchiverPairing(Dir());
    // The user deleted ARJ in VIQCFG: ZIP and LZH moved up, in both files.
    std::string prg = scenario::ReadText(Dir() / "VIQ.PRG");
    const size_t marker = prg.find("~~", 124000) + 2;
    prg.replace(marker, 60, "ZIPLZH" + std::string(54, '~'));
    scenario::WriteText(Dir() / "VIQ.PRG", prg);
    const std::string arch = scenario::ReadText(Dir() / "VIQ_ARCH.DAT");
    const size_t zip = arch.find("c:\\arc\\pkunzip");
    scenario::WriteText(Dir() / "VIQ_ARCH.DAT", arch.substr(zip));
    kept_ = ArchiverPairing(Dir());
    ASSERT_EQ(kept_.substr(0, 4), "ZIP=") << kept_;
    fs::create_directories(C() / "SAVED");
    for (const auto& entry : fs::directory_iterator(Dir())) {
      fs::copy_file(entry.path(), C() / "SAVED" / entry.path().filename());
    }
  }

  fs::path C() const { return temp_.path(); }
  fs::path Dir() const { return temp_.path() / "VIQ"; }

  // The installation as the user left it, before the reinstall.
  void PutBack() const {
    fs::remove_all(Dir());
    fs::create_directories(Dir());
    for (const auto& entry : fs::directory_iterator(C() / "SAVED")) {
      fs::copy_file(entry.path(), Dir() / entry.path().filename());
    }
  }

  Result Install(const std::string& from, const std::string& answers,
                 const std::string& fault = "") const {
    std::map<std::string, std::string> env = {{"VIQ_DRIVE_C", scenario::Utf8(C())},
                                              {"VIQ_DOS_CONF", ""}};
    if (!fault.empty()) env["VIQ_FAULT"] = fault;
    return scenario::Run("install", {}, env, C() / from, answers);
  }

  // The next start of VIQCFG on the installation, left at once.
  Result NextStart() const {
    scenario::WriteText(C() / "quit.txt", "click 375 435\n");
    return scenario::Run("VIQCFG", {"C:\\VIQ\\"},
                         {{"VIQ_DRIVE_C", scenario::Utf8(C())},
                          {"VIQ_DOS_CONF", ""},
                          {"VIQ_VIDEO", "headless"},
                          {"VIQ_SCRIPT", scenario::Utf8(C() / "quit.txt")}},
                         C());
  }

  std::string Extracts(const std::string& archive) const {
    return scenario::Run("viq-loader", {scenario::Utf8(Dir()), "extract", archive, "C:\\OUT"},
                         {{"VIQ_DRIVE_C", scenario::Utf8(C())}, {"VIQ_DOS_CONF", ""}}, C())
        .out;
  }

  scenario::TempDir temp_;
  std::string fresh_;  // the pairing of a new list (ARJ, ZIP, LZH)
  std::string kept_;   // the user's pairing (ZIP, LZH)
};

}  // namespace reinstall_test
