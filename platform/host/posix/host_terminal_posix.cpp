// The console's standard streams on a POSIX host: isatty, read(2) on descriptor 0, and
// the signals of an interrupt (SIGINT, SIGTERM, SIGHUP).
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "platform/host/host_terminal.h"

namespace platform::host {

namespace {

// Read by the signal handler, hence their types.
volatile std::sig_atomic_t give_back_needed = 0;
const char* give_back_text = "";
size_t give_back_size = 0;

// Only async-signal-safe calls here.
void GiveBackAndEnd(int signal_number) {
  if (give_back_needed) {
    [[maybe_unused]] ssize_t written = write(STDOUT_FILENO, give_back_text, give_back_size);
  }
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

}  // namespace

void SetUpConsoleStreams() {}  // a POSIX terminal reads ANSI sequences as they come

bool OutputIsTerminal() {
  return isatty(STDOUT_FILENO) == 1;
}

bool InputIsTerminal() {
  return isatty(STDIN_FILENO) == 1;
}

void WriteOutput(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

void FlushOutput() {
  std::fflush(stdout);
}

bool ReadInputByte(char& byte) {
  while (true) {
    const ssize_t got = read(STDIN_FILENO, &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    return got == 1;
  }
}

void TakeInterrupts(std::string_view give_back) {
  give_back_needed = 0;
  give_back_text = give_back.data();
  give_back_size = give_back.size();
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    if (sigaction(signal_number, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    std::signal(signal_number, GiveBackAndEnd);
  }
}

void SetGiveBackNeeded(bool needed) {
  give_back_needed = needed ? 1 : 0;
}

}  // namespace platform::host
