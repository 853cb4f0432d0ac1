// The installer's text console over the host's standard streams.
//
// A terminal gets ANSI SGR colours and clears; a pipe or a file gets plain text, a form
// feed for each cleared screen, and every typed line echoed, so that a transcript of a
// scripted run reads like the screen did. Whether standard output is a terminal and
// whether NO_COLOR is set are looked at on every colour or clear call, never cached, so
// that a test may redirect the streams between runs.

#include "platform/machine/console.h"

#include <cstdlib>

#include "platform/host/environment.h"
#include "platform/host/host_terminal.h"
#include "platform/machine/line_editing.h"
#include "platform/machine/typed_text.h"

namespace platform::console {

namespace {

// The text palette in DOS order (black, blue, green, cyan, red, magenta, brown, light
// grey) as ANSI colour numbers (black, red, green, yellow, blue, magenta, cyan, white).
constexpr int kAnsiOfDos[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct ConsoleState {
  // The colours the program has set; -1 while the terminal's own are in force.
  int text_colour = -1;
  int background_colour = -1;
  // Whether the terminal shows colours the program has set.
  bool own_colours_shown = false;
  // The column of the cursor on its row, as far as the written text tells it (for the
  // room a typed line has on its row).
  int column = 0;
  bool in_sequence = false;
};

ConsoleState state;
constexpr char kTerminalsOwn[] = "\x1b[0m";

// Ctrl-C, SIGTERM and SIGHUP end the program as they would have, but only after the
// terminal has its own colours back.
void SetOwnColoursShown(bool shown) {
  state.own_colours_shown = shown;
  host::SetGiveBackNeeded(shown);
}

bool OutputIsTerminal() {
  return host::OutputIsTerminal();
}

// NO_COLOR counts when it is present and not empty (the convention of no-color.org).
bool Coloured() {
  if (!OutputIsTerminal()) return false;
  const std::optional<std::string> no_colour = environment::Get("NO_COLOR");
  return !no_colour || no_colour->empty();
}

void Put(const std::string& text) {
  host::WriteOutput(text);
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (state.in_sequence) {
      state.in_sequence = code < 0x40 || code > 0x7E || c == '[';
    } else if (c == '\x1b') {
      state.in_sequence = true;
    } else if (c == '\n' || c == '\r' || c == '\f') {
      state.column = 0;
    } else if (code >= 0x20 && (code & 0xC0) != 0x80) {
      ++state.column;
    }
  }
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
  if (state.text_colour >= 0) codes += ";" + ForegroundCode(state.text_colour);
  if (state.background_colour >= 0) codes += ";" + BackgroundCode(state.background_colour);
  Put("\x1b[" + codes + "m");
  SetOwnColoursShown(state.text_colour >= 0 || state.background_colour >= 0);
}

// A typed line as it may be shown on a terminal: each control code in caret form (ESC as
// ^[, BEL as ^G, DEL as ^?), as a terminal echoes them itself, so that an answer never
// clears the screen, sets the window's title or rings on its way back to the user.
std::string ShownSafely(const std::string& line) {
  std::string shown;
  for (char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      shown += '^';
      shown += static_cast<char>(byte ^ 0x40);
    } else {
      shown += c;
    }
  }
  return shown;
}

// One line as standard input gives it (a pipe, a file, a terminal in its own line
// mode); `ended` when the input ended before any of it came.
std::string ReadTypedLine(bool& ended) {
  host::FlushOutput();
  // Byte by byte: nothing beyond the line is taken from the input, so the next answer of
  // a scripted run is still there for the next question.
  std::string line;
  char c = 0;
  bool any = false;
  // The end of input: what was typed so far is the line.
  while (host::ReadInputByte(c)) {
    any = true;
    if (c == '\n') break;
    if (c != '\r') line += c;
  }
  ended = !any;
  // A terminal has echoed the typed line and its Enter; input from a pipe or a file
  // is echoed here, so that the output shows the answer where the user would see it.
  if (!host::InputIsTerminal()) {
    Put(ShownSafely(line));
    Put("\n");
    host::FlushOutput();
  }
  return line;
}

}  // namespace

void SetTextColour(uint8_t colour) {
  state.text_colour = colour & 15;
  if (Coloured()) ApplyColours();
}

void SetTextBackground(uint8_t colour) {
  state.background_colour = colour & 7;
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
  state.column = 0;
}

void RestoreStartupColours() {
  state.text_colour = -1;
  state.background_colour = -1;
  if (Coloured()) Put(kTerminalsOwn);
  SetOwnColoursShown(false);
}

void Reset() {
  state = {};
  host::SetUpConsoleStreams();
  host::TakeInterrupts({kTerminalsOwn, sizeof kTerminalsOwn - 1});
}

void RestoreTerminal() {
  if (!state.own_colours_shown) return;
  Put(kTerminalsOwn);
  host::FlushOutput();
  SetOwnColoursShown(false);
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
  return ReadAnswer().text;
}

Answer ReadAnswer() {
  Answer answer;
  std::string line;
  if (std::optional<TypedLine> edited = ReadEditedLine(state.column)) {
    line = std::move(edited->bytes);
    answer.ended = edited->ended;
  } else {
    line = ReadTypedLine(answer.ended);
  }
  state.column = 0;
  const std::optional<std::string> utf8 = host::InputAsUtf8(line);
  const TypedText typed = DosTextOfTyped(utf8.value_or(""));
  answer.text = typed.dos;
  answer.foreign = typed.foreign;
  answer.not_text = !utf8 || typed.not_utf8;
  return answer;
}

}  // namespace platform::console
