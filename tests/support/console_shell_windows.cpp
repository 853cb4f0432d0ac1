// What a shell at a Windows console is to the programs it starts, for the tests that run
// a program in a console made for it (a pseudo console): it gives the program the
// console's own input and screen as its standard streams, outlives Ctrl-C as a shell
// does, and afterwards writes down what the console shows.
//
//   viq-test-console-shell REPORT INTERRUPT KIND PROGRAM [ARGUMENT...]
//
// Runs PROGRAM (its arguments have no spaces or quotes) in the shell's directory and
// environment. When the event named INTERRUPT is set while it runs, sends KIND (ctrl-c or
// ctrl-break) to every program at the console, as typing it does; a console that will not
// send it has PROGRAM ended instead. KIND "alone" sends nothing: the shell leaves the
// console before PROGRAM runs, so that PROGRAM is the only program at it, as a program
// started from the desktop is at the console opened for it (the screen is then not read).
// When PROGRAM has ended, writes REPORT:
//   sent 1 or 0          whether the console sent the interrupt (when there was one)
//   exit CODE            PROGRAM's exit code (hexadecimal)
//   own ATTRIBUTES       the console's colours before PROGRAM ran (hexadecimal)
//   after ATTRIBUTES     the console's colours after it
//   mode MODE            the screen's console mode after it (hexadecimal)
//   ATTRIBUTES|TEXT      each row of the screen that holds text: the colours of its
//                        first character that is not a space, then its text
// and exits with PROGRAM's exit code.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The shell is not ended by an interrupt meant for the program it runs.
BOOL WINAPI ShellGoesOn(DWORD) {
  return TRUE;
}

HANDLE OpenConsole(const wchar_t* name) {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     &inherited, OPEN_EXISTING, 0, nullptr);
}

std::string Hex(unsigned long value) {
  char text[16];
  std::snprintf(text, sizeof text, "%lx", value);
  return text;
}

// The rows of the screen that hold text, as the report gives them.
std::string ScreenRows(HANDLE screen) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(screen, &info)) return "";
  std::string rows;
  const SHORT width = info.dwSize.X;
  std::vector<char> text(static_cast<size_t>(width));
  std::vector<WORD> attributes(static_cast<size_t>(width));
  for (SHORT y = 0; y < info.dwSize.Y; ++y) {
    DWORD got = 0;
    if (!ReadConsoleOutputCharacterA(screen, text.data(), width, COORD{0, y}, &got)) break;
    std::string row(text.data(), got);
    row.erase(row.find_last_not_of(' ') + 1);
    if (row.empty()) continue;
    ReadConsoleOutputAttribute(screen, attributes.data(), width, COORD{0, y}, &got);
    rows += Hex(attributes[row.find_first_not_of(' ')]) + "|" + row + "\n";
  }
  return rows;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 5) return 2;
  SetConsoleCtrlHandler(ShellGoesOn, TRUE);
  const HANDLE input = OpenConsole(L"CONIN$");
  const HANDLE screen = OpenConsole(L"CONOUT$");
  if (input == INVALID_HANDLE_VALUE || screen == INVALID_HANDLE_VALUE) return 3;
  CONSOLE_SCREEN_BUFFER_INFO before{};
  GetConsoleScreenBufferInfo(screen, &before);
  const HANDLE interrupt = CreateEventW(nullptr, TRUE, FALSE, argv[2]);

  std::wstring command_line;
  const DWORD interrupt_kind =
      std::wstring(argv[3]) == L"ctrl-break" ? CTRL_BREAK_EVENT : CTRL_C_EVENT;
  const bool alone = std::wstring(argv[3]) == L"alone";
  for (int i = 4; i < argc; ++i) command_line += (i > 4 ? L" " : L"") + std::wstring(argv[i]);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = screen;
  startup.hStdError = screen;
  PROCESS_INFORMATION process{};
  // Wine now and then loses a process it is setting up when many start at once, and says
  // "Internal error": such a start is tried again.
  BOOL started = FALSE;
  for (int attempt = 0; !started && attempt < 4; ++attempt) {
    if (attempt > 0) Sleep(20 * attempt);
    started = CreateProcessW(argv[4], command_line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED,
                             nullptr, nullptr, &startup, &process);
    if (!started && GetLastError() != ERROR_INTERNAL_ERROR) break;
  }
  if (!started) return 4;
  if (alone) FreeConsole();
  ResumeThread(process.hThread);
  std::string report;
  const HANDLE waited[] = {process.hProcess, interrupt};
  if (WaitForMultipleObjects(2, waited, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
    const bool sent = GenerateConsoleCtrlEvent(interrupt_kind, 0);
    report += sent ? "sent 1\n" : "sent 0\n";
    if (!sent) TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
  }
  DWORD exit_code = 0;
  GetExitCodeProcess(process.hProcess, &exit_code);

  DWORD mode = 0;
  GetConsoleMode(screen, &mode);
  CONSOLE_SCREEN_BUFFER_INFO after{};
  GetConsoleScreenBufferInfo(screen, &after);
  report += "exit " + Hex(exit_code) + "\nown " + Hex(before.wAttributes) + "\nafter " +
            Hex(after.wAttributes) + "\nmode " + Hex(mode) + "\n" + ScreenRows(screen);
  const HANDLE file = CreateFileW(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, report.data(), static_cast<DWORD>(report.size()), &written, nullptr);
  CloseHandle(file);
  return static_cast<int>(exit_code);
}
