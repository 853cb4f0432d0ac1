// Runs a piece of the installer in-process with its console on files: standard input
// from the given answers, standard output into a file that is read back afterwards.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "tests/install/install_fixture.h"

namespace install_test {

// Runs `body` with `answers` on standard input; gives what it wrote to standard output.
// Whatever `body` throws is passed on after the streams are restored.
inline std::string WithConsole(const fs::path& scratch, const std::string& answers,
                               const std::function<void()>& body) {
  const fs::path in_path = scratch / "console-in.txt";
  const fs::path out_path = scratch / "console-out.txt";
  WriteBytes(in_path, answers);
  std::fflush(stdout);
  const int saved_in = dup(STDIN_FILENO);
  const int saved_out = dup(STDOUT_FILENO);
  const int in = open(in_path.c_str(), O_RDONLY);
  const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(in, STDIN_FILENO);
  dup2(out, STDOUT_FILENO);
  close(in);
  close(out);
  auto restore = [&] {
    std::fflush(stdout);
    dup2(saved_in, STDIN_FILENO);
    dup2(saved_out, STDOUT_FILENO);
    close(saved_in);
    close(saved_out);
  };
  try {
    body();
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return ReadBytes(out_path);
}

}  // namespace install_test
