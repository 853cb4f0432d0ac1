// Runs a piece of the installer in-process with its console on files: standard input
// from the given answers, standard output into a file that is read back afterwards.
#pragma once

#include <functional>
#include <string>

#include "tests/install/install_fixture.h"
#include "tests/support/standard_streams.h"

namespace install_test {

// Runs `body` with `answers` on standard input; gives what it wrote to standard output.
// Whatever `body` throws is passed on after the streams are given back.
inline std::string WithConsole(const fs::path& scratch, const std::string& answers,
                               const std::function<void()>& body) {
  const fs::path in_path = scratch / "console-in.txt";
  const fs::path out_path = scratch / "console-out.txt";
  WriteBytes(in_path, answers);
  {
    test_support::RedirectedStandardStreams console(in_path, out_path);
    body();
  }
  return ReadBytes(out_path);
}

}  // namespace install_test
