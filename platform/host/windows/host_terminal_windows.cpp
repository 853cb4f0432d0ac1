// The console's standard streams on Windows: binary standard streams, the console's
// virtual-terminal mode for ANSI sequences, output buffered at a console, ReadFile on a
// pipe or a file and ReadConsoleA at the console, and Ctrl-C, Ctrl-Break and the closing
// of the console window through SetConsoleCtrlHandler.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "platform/host/host_terminal.h"
#include "platform/host/windows/wide_text_windows.h"

namespace platform::host {

namespace {

constexpr char kEndOfInput = '\x1a';        // Ctrl-Z, typed at the console to end the input
constexpr int kEmptyReadsAtTheEnd = 100;    // in a row: the console is gone
constexpr UINT kInterruptedExitCode = 130;  // 128 + SIGINT, as a POSIX shell reports it

bool output_shows_ansi = false;
volatile LONG give_back_needed = 0;
const char* give_back_text = "";
DWORD give_back_size = 0;

bool IsConsole(DWORD which) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

// Runs on a thread of its own when the user interrupts. Ctrl-C and Ctrl-Break end the
// program with 130, the code a POSIX shell reports for a program ended by Ctrl-C, so that
// a script sees the same on every host; returning FALSE (the closing of the console)
// hands the event on to the default handler, which ends the process.
BOOL WINAPI GiveBackAndEnd(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT) {
    if (InterlockedCompareExchange(&give_back_needed, 0, 0) != 0) {
      std::fflush(stdout);
      DWORD written = 0;
      WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), give_back_text, give_back_size, &written, nullptr);
    }
  }
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) ExitProcess(kInterruptedExitCode);
  return FALSE;
}

// The C run time writes to a console a byte at a time: each byte costs the console a
// write of its own, and a console that reads an ANSI sequence only within one write
// (Wine's) shows a sequence split over writes as text. With a buffer, what the program
// writes reaches the console whole when it asks for input, ends, or fills the buffer.
void BufferConsoleOutput() {
  static char buffer[1 << 16];
  static bool buffered = false;
  if (buffered || !IsConsole(STD_OUTPUT_HANDLE)) return;
  buffered = true;
  std::fflush(stdout);
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
}

// One byte typed at the console. ReadConsoleA, not ReadFile: ReadFile reads a Ctrl-Z at
// the start of what it reads as nothing, the same as a read that Ctrl-C or Ctrl-Break
// interrupts. Such a read is made again rather than taken for the end of the input (on
// which the installer would answer the questions left with empty lines while the
// interrupt's handler, on a thread of its own, is ending the program); a console that
// keeps giving nothing (one that is gone) is the end of the input.
bool ReadConsoleByte(HANDLE input, char& byte) {
  for (int empty_reads = 0; empty_reads < kEmptyReadsAtTheEnd; ++empty_reads) {
    DWORD got = 0;
    if (ReadConsoleA(input, &byte, 1, &got, nullptr)) {
      if (got == 1) return true;
    } else if (GetLastError() != ERROR_OPERATION_ABORTED) {
      return false;
    }
    Sleep(10);  // time for an interrupt's handler to end the program
  }
  return false;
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
  BufferConsoleOutput();
}

bool OutputIsTerminal() {
  // A console that cannot read ANSI sequences (an old one) is written to as a file is.
  return output_shows_ansi && IsConsole(STD_OUTPUT_HANDLE);
}

bool InputIsTerminal() {
  return IsConsole(STD_INPUT_HANDLE);
}

void WriteOutput(std::string_view text) {
  // The console's text is UTF-8 (a DOS name is turned into it before it is shown); a
  // console shows its own output code page, in which a letter is another byte (É is 0x90 in
  // code page 437), so the text is written in that code page. A pipe or a file gets UTF-8.
  const UINT code_page = GetConsoleOutputCP();
  const bool ascii = std::all_of(text.begin(), text.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii && code_page != CP_UTF8 && IsConsole(STD_OUTPUT_HANDLE)) {
    const std::wstring wide = Wide(text);
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(code_page, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (!wide.empty() && length > 0) {
      std::string shown(static_cast<size_t>(length), '\0');
      WideCharToMultiByte(code_page, 0, wide.data(), size, shown.data(), length, nullptr, nullptr);
      std::fwrite(shown.data(), 1, shown.size(), stdout);
      return;
    }
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
}

void FlushOutput() {
  std::fflush(stdout);
}

bool ReadInputByte(char& byte) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (!InputIsTerminal()) {
    DWORD got = 0;
    // The end of a pipe or file, or a read error.
    return ReadFile(input, &byte, 1, &got, nullptr) && got == 1;
  }
  if (!ReadConsoleByte(input, byte)) return false;
  if (byte != kEndOfInput) return true;
  // Ctrl-Z then Enter ends the input. The rest of its line (its Enter at least) is
  // dropped, so that it answers no later question: the next read waits for a new line,
  // as after the end of the input on a terminal elsewhere.
  char rest = 0;
  while (ReadConsoleByte(input, rest) && rest != '\n') {
  }
  return false;
}

std::optional<std::string> InputAsUtf8(std::string_view bytes) {
  // A pipe or a file holds UTF-8, as the editors of today write it.
  const UINT code_page = InputIsTerminal() ? GetConsoleCP() : CP_UTF8;
  if (code_page == CP_UTF8 || bytes.empty()) return std::string(bytes);
  const int size = static_cast<int>(bytes.size());
  const int length =
      MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), length);
  return Narrow(wide);
}

// The console reads a line itself, with its own editing keys (arrows, Home, End, Delete,
// its history): no key reaches the program before Enter.
bool BeginKeyInput() {
  return false;
}

void EndKeyInput() {}

int TerminalColumns() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info) && info.dwSize.X > 0) {
    return info.dwSize.X;
  }
  return 80;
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
