// A small program for the process service's tests to start. Its arguments are steps,
// done in order:
//   args REST...   each further argument on a line of its own, in brackets (and stop)
//   env NAME       the value of NAME, or "(unset)"
//   cat            standard input, copied to standard output
//   err TEXT       TEXT on standard error
//   pwd            the current directory
//   sleep MS       waits MS milliseconds
//   touch FILE     makes FILE (empty)
//   grandchild MS FILE
//                  starts this program again to wait MS milliseconds, then make FILE;
//                  does not wait for it
//   lock FILE      takes the host's lock on the lock file FILE (exit 3 when it cannot) and
//                  holds it until the program ends
//   abort          ends abnormally (a signal on POSIX hosts)
//   exit N         ends with exit code N
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "platform/host/child_process.h"
#include "platform/host/environment.h"
#include "platform/host/host_lock.h"
#include "platform/host/host_places.h"
#include "tests/support/standard_streams.h"

int main(int argc, char** raw_argv) {
  test_support::UseBinaryStandardStreams();
  // The arguments as the host passed them, in UTF-8 on every host.
  char** argv = platform::host::ProgramArguments(argc, raw_argv);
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
    } else if (step == "lock") {
      platform::host::Lock lock;  // held to the end: the host drops it with the program
      if (platform::host::TryLock(value, lock) != platform::host::Error::None) return 3;
      ++i;
    } else if (step == "touch") {
      std::ofstream(value, std::ios::binary).close();
      ++i;
    } else if (step == "grandchild" && i + 2 < argc) {
      platform::child_process::Command command;
      command.program = platform::host::OwnExecutable();
      command.arguments = {"sleep", value, "touch", argv[i + 2]};
      command.environment = platform::environment::All();
      // Left running on purpose: a Child that is destroyed kills its program.
      new platform::child_process::Child(command);
      i += 2;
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
