// End-to-end scenarios: the built programs run as a user runs them, on real files in a
// temporary directory that is mapped as a DOS drive.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/host/child_process.h"

namespace scenario {

namespace fs = std::filesystem;

// A fresh temporary directory, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

struct Result {
  int exit_code = -1;
  std::string out;         // standard output
  std::string err;         // standard error
  bool timed_out = false;  // killed at the time limit
  bool crashed = false;    // ended by a signal
};

// A value of `env` for Run that leaves the variable out of the child's environment.
inline constexpr char kUnset[] = "\x01unset";

// Runs build/bin/`program` (a program given with its path: that one) with `arguments`, the
// environment of the test plus `env` (VIQ_* variables of the test's own environment are dropped
// first), standard input `input`, in the directory `cwd`. A program still running after `limit_s`
// seconds is killed, so that a hang fails its test instead of stopping the whole run.
Result Run(const std::string& program, const std::vector<std::string>& arguments,
           const std::map<std::string, std::string>& env, const fs::path& cwd,
           const std::string& input = "", int limit_s = 120);

// The command that Run runs, for a test that starts programs side by side
// (platform::child_process::Child), and the Result of its outcome.
platform::child_process::Command CommandOf(const std::string& program,
                                           const std::vector<std::string>& arguments,
                                           const std::map<std::string, std::string>& env,
                                           const fs::path& cwd, const std::string& input = "",
                                           int limit_s = 120);
Result ResultOf(const platform::child_process::Outcome& outcome);

// `path` as the programs take it in an argument or a variable: UTF-8 on every host
// (a path's string() is in the ANSI code page on Windows).
std::string Utf8(const std::filesystem::path& path);

// viq-mkdist `dir` with `options`.
void MakeDistribution(const fs::path& dir, const std::vector<std::string>& options = {});

std::vector<uint8_t> ReadBytes(const fs::path& file);
std::string ReadText(const fs::path& file);
void WriteText(const fs::path& file, const std::string& text);

// What the file manager reads of the archiver pair in the installation `dir`: each entry
// of the table in VIQ.PRG with the two commands of its own group of VIQ_ARCH.DAT (a
// missing list read as empty), "ARJ=extract|create;...", or "(no table)".
std::string ArchiverPairing(const fs::path& dir);

}  // namespace scenario
