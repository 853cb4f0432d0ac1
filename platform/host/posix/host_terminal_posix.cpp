// The console's standard streams on a POSIX host: isatty, read(2) on descriptor 0, the
// locale's character set for typed text (iconv where it is not UTF-8), the terminal's
// key mode (termios) for the console's line editing, and the signals of an interrupt
// (SIGINT, SIGTERM, SIGHUP).
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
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
// The terminal's line mode while the console reads keys (BeginKeyInput).
volatile std::sig_atomic_t key_input = 0;
termios line_mode{};

// Only async-signal-safe calls here.
void GiveBackAndEnd(int signal_number) {
  if (key_input) tcsetattr(STDIN_FILENO, TCSANOW, &line_mode);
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

// The character set the user's locale names (nl_langinfo of LC_CTYPE), without changing
// the program's own locale; "" when the environment names no locale the host has.
std::string LocaleCharacterSet() {
  const locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return "";
  std::string set = nl_langinfo_l(CODESET, locale);
  freelocale(locale);
  return set;
}

std::optional<std::string> InputAsUtf8(std::string_view bytes) {
  const std::string set = LocaleCharacterSet();
  // The C locale's ASCII says nothing of the bytes above 127, and a terminal of today
  // sends UTF-8; a set iconv does not know is taken the same way.
  if (set.empty() || set == "UTF-8" || set == "ANSI_X3.4-1968") return std::string(bytes);
  const iconv_t convert = iconv_open("UTF-8", set.c_str());
  if (convert == reinterpret_cast<iconv_t>(-1)) return std::string(bytes);
  std::string in(bytes);
  std::string out(in.size() * 4 + 4, '\0');
  char* from = in.data();
  size_t from_left = in.size();
  char* to = out.data();
  size_t to_left = out.size();
  const size_t done = iconv(convert, &from, &from_left, &to, &to_left);
  iconv_close(convert);
  if (done == static_cast<size_t>(-1)) return std::nullopt;
  out.resize(out.size() - to_left);
  return out;
}

bool BeginKeyInput() {
  if (isatty(STDIN_FILENO) != 1 || isatty(STDOUT_FILENO) != 1) return false;
  termios mode{};
  if (tcgetattr(STDIN_FILENO, &mode) != 0) return false;
  line_mode = mode;
  mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  key_input = 1;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &mode) == 0) return true;
  key_input = 0;
  return false;
}

void EndKeyInput() {
  if (!key_input) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &line_mode);
  key_input = 0;
}

int TerminalColumns() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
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
