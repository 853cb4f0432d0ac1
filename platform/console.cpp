// The installer's text console over the host's standard streams.
//
// A terminal gets ANSI SGR colours and clears; a pipe or a file gets plain text, a form
// feed for each cleared screen, and every typed line echoed, so that a transcript of a
// scripted run reads like the screen did. Whether standard output is a terminal and
// whether NO_COLOR is set are looked at on every colour or clear call, never cached, so
// that a test may redirect the streams between runs.

#include "platform/console.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace platform::console {

namespace {

// The text palette in DOS order (black, blue, green, cyan, red, magenta, brown, light
// grey) as ANSI colour numbers (black, red, green, yellow, blue, magenta, cyan, white).
constexpr int kAnsiOfDos[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The colours the program has set; -1 while the terminal's own are in force.
int text_colour = -1;
int background_colour = -1;

// Whether the terminal shows colours the program has set (written by a signal handler's
// reading too, hence its type).
volatile std::sig_atomic_t own_colours_shown = 0;
constexpr char kTerminalsOwn[] = "\x1b[0m";

// Ctrl-C, SIGTERM and SIGHUP end the program as they would have, but only after the
// terminal has its own colours back. Only async-signal-safe calls here.
void GiveBackAndEnd(int signal_number) {
  if (own_colours_shown) {
    [[maybe_unused]] ssize_t written =
        write(STDOUT_FILENO, kTerminalsOwn, sizeof kTerminalsOwn - 1);
  }
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

bool OutputIsTerminal() {
  return isatty(STDOUT_FILENO) == 1;
}

// NO_COLOR counts when it is present and not empty (the convention of no-color.org).
bool Coloured() {
  if (!OutputIsTerminal()) return false;
  const char* no_colour = std::getenv("NO_COLOR");
  return no_colour == nullptr || *no_colour == '\0';
}

void Put(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

std::string ForegroundCode(int colour) {
  int ansi = kAnsiOfDos[colour & 7];
  return std::to_string(colour >= 8 ? 90 + ansi : 30 + ansi);
}

std::string BackgroundCode(int colour) {
  return std::to_string(40 + kAnsiOfDos[colour & 7]);
}

// Puts the colours the program has set into force again (after a reset of the
// terminal's attributes, the terminal's own apply to what the program has not set).
void ApplyColours() {
  std::string codes = "0";
  if (text_colour >= 0) codes += ";" + ForegroundCode(text_colour);
  if (background_colour >= 0) codes += ";" + BackgroundCode(background_colour);
  Put("\x1b[" + codes + "m");
  own_colours_shown = text_colour >= 0 || background_colour >= 0;
}

}  // namespace

void SetTextColour(uint8_t colour) {
  text_colour = colour & 15;
  if (Coloured()) ApplyColours();
}

void SetTextBackground(uint8_t colour) {
  background_colour = colour & 7;
  if (Coloured()) ApplyColours();
}

void ClearScreen() {
  if (!OutputIsTerminal()) {
    Put("\f");
    return;
  }
  // A terminal fills the erased screen with the background in force, as DOS did.
  if (Coloured()) ApplyColours();
  Put("\x1b[2J\x1b[H");
}

void RestoreStartupColours() {
  text_colour = -1;
  background_colour = -1;
  if (Coloured()) Put(kTerminalsOwn);
  own_colours_shown = 0;
}

void Reset() {
  text_colour = -1;
  background_colour = -1;
  own_colours_shown = 0;
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    // A signal the program was started with ignored (nohup, a background job) stays so.
    struct sigaction old {};
    if (sigaction(signal_number, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    std::signal(signal_number, GiveBackAndEnd);
  }
}

void RestoreTerminal() {
  if (!own_colours_shown) return;
  Put(kTerminalsOwn);
  std::fflush(stdout);
  own_colours_shown = 0;
}

void Write(const std::string& text) {
  Put(text);
}

void WriteLine(const std::string& text) {
  Put(text);
  Put("\n");
}

void Bell() {
  Put("\a");
}

std::string ReadLine() {
  std::fflush(stdout);
  // Byte by byte from the descriptor: nothing beyond the line is taken from the input,
  // so the next answer of a scripted run is still there for the next question.
  std::string line;
  while (true) {
    char c = 0;
    ssize_t got = read(STDIN_FILENO, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // end of input: what was typed so far is the line
    if (c == '\n') break;
    if (c != '\r') line += c;
  }
  // A terminal has echoed the typed line and its Enter; input from a pipe or a file
  // is echoed here, so that the output shows the answer where the user would see it.
  if (isatty(STDIN_FILENO) != 1) {
    Put(line);
    Put("\n");
    std::fflush(stdout);
  }
  return line;
}

}  // namespace platform::console
