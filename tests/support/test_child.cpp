// A small program for the process service's tests to start. Its arguments are steps,
// done in order:
//   args REST...   each further argument on a line of its own, in brackets (and stop)
//   env NAME       the value of NAME, or "(unset)"
//   cat            standard input, copied to standard output
//   err TEXT       TEXT on standard error
//   pwd            the current directory
//   sleep MS       waits MS milliseconds
//   abort          ends abnormally (a signal on POSIX hosts)
//   exit N         ends with exit code N
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "tests/support/standard_streams.h"

int main(int argc, char** argv) {
  test_support::UseBinaryStandardStreams();
  for (int i = 1; i < argc; ++i) {
    const std::string step = argv[i];
    const std::string value = i + 1 < argc ? argv[i + 1] : "";
    if (step == "args") {
      for (++i; i < argc; ++i) std::cout << "[" << argv[i] << "]\n";
    } else if (step == "env") {
      const char* found = std::getenv(value.c_str());
      std::cout << (found != nullptr ? found : "(unset)") << "\n";
      ++i;
    } else if (step == "cat") {
      std::cout << std::cin.rdbuf();
    } else if (step == "err") {
      std::cerr << value;
      ++i;
    } else if (step == "pwd") {
      std::cout << std::filesystem::current_path().string() << "\n";
    } else if (step == "sleep") {
      std::cout.flush();
      std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(value)));
      ++i;
    } else if (step == "abort") {
      std::cout.flush();
      std::abort();
    } else if (step == "exit") {
      std::cout.flush();
      return std::stoi(value);
    } else {
      std::cerr << "test child: unknown step " << step << "\n";
      return 99;
    }
  }
  return 0;
}
