// The console's standard streams on Windows: binary standard streams, the console's
// virtual-terminal mode for ANSI sequences, ReadFile on the input handle, and Ctrl-C,
// Ctrl-Break and the closing of the console window through SetConsoleCtrlHandler.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "platform/host_terminal.h"

namespace platform::host {

namespace {

constexpr char kEndOfInput = '\x1a';  // Ctrl-Z, typed at the console to end the input

bool output_shows_ansi = false;
volatile LONG give_back_needed = 0;
const char* give_back_text = "";
DWORD give_back_size = 0;

bool IsConsole(DWORD which) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

// Runs on a thread of its own when the user interrupts; returning FALSE hands the
// event on to the default handler, which ends the process.
BOOL WINAPI GiveBackAndEnd(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT) {
    if (InterlockedCompareExchange(&give_back_needed, 0, 0) != 0) {
      std::fflush(stdout);
      DWORD written = 0;
      WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), give_back_text, give_back_size, &written, nullptr);
    }
  }
  return FALSE;
}

}  // namespace

void SetUpConsoleStreams() {
  // No line end translation and no Ctrl-Z ending a file: bytes as on every other host.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  output_shows_ansi =
      GetConsoleMode(output, &mode) &&
      ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) ||
       SetConsoleMode(output, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING | ENABLE_PROCESSED_OUTPUT));
}

bool OutputIsTerminal() {
  // A console that cannot read ANSI sequences (an old one) is written to as a file is.
  return output_shows_ansi && IsConsole(STD_OUTPUT_HANDLE);
}

bool InputIsTerminal() {
  return IsConsole(STD_INPUT_HANDLE);
}

void WriteOutput(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

void FlushOutput() {
  std::fflush(stdout);
}

bool ReadInputByte(char& byte) {
  DWORD got = 0;
  if (!ReadFile(GetStdHandle(STD_INPUT_HANDLE), &byte, 1, &got, nullptr) || got != 1) {
    return false;  // the end of a pipe or file, or a read error
  }
  // At the console, Ctrl-Z then Enter is the end of the input.
  return !(byte == kEndOfInput && InputIsTerminal());
}

void TakeInterrupts(std::string_view give_back) {
  InterlockedExchange(&give_back_needed, 0);
  give_back_text = give_back.data();
  give_back_size = static_cast<DWORD>(give_back.size());
  // A program started with Ctrl-C ignored never sees it here: Windows calls no handler.
  SetConsoleCtrlHandler(GiveBackAndEnd, TRUE);
}

void SetGiveBackNeeded(bool needed) {
  InterlockedExchange(&give_back_needed, needed ? 1 : 0);
}

}  // namespace platform::host
