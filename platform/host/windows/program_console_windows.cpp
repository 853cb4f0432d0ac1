// The windowed program's standard streams on Windows. A program of the GUI subsystem gets
// no console: started from a command prompt without redirection it has no standard
// output or error, while a prompt's redirection, a pipe or a parent's STARTF_USESTDHANDLES
// gives it handles as a console program would get them. The missing ones are taken from
// the console of the parent (AttachConsole(ATTACH_PARENT_PROCESS)); the given ones are
// never replaced, so that a file or a pipe gets exactly the bytes it got before.
//
// A console program started from Explorer gets a console of its own, which closes when
// the program ends: after a failure it asks for a key first, so that its report can be
// read.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <iterator>

#include "platform/host/program_console.h"
#include "platform/host/windows/wide_text_windows.h"

namespace platform::host {

namespace {

// Whether standard error leads nowhere after UseParentConsoleForMissingStreams.
bool error_lost = false;

struct Stream {
  DWORD which;  // STD_OUTPUT_HANDLE or STD_ERROR_HANDLE
  std::FILE* file;
  int descriptor;  // the C run time's: 1 or 2
  HANDLE given = nullptr;
  bool usable = false;
};

// Whether `handle` leads somewhere: a file, a pipe, the null device or a console.
bool Usable(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  SetLastError(NO_ERROR);
  return GetFileType(handle) != FILE_TYPE_UNKNOWN || GetLastError() == NO_ERROR;
}

// Whether `handle` is a character device that is no console of this process: the null
// device, or a handle of the parent's console handed over before this process is attached
// to it (which works only once it is).
bool ForeignCharacterDevice(HANDLE handle) {
  DWORD mode = 0;
  return GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode) == 0;
}

}  // namespace

void UseParentConsoleForMissingStreams() {
  Stream streams[] = {{STD_OUTPUT_HANDLE, stdout, 1}, {STD_ERROR_HANDLE, stderr, 2}};
  bool attach = false;
  for (Stream& stream : streams) {
    stream.given = GetStdHandle(stream.which);
    stream.usable = Usable(stream.given);
    attach = attach || !stream.usable || ForeignCharacterDevice(stream.given);
  }
  error_lost = !streams[1].usable;
  // Fails where the parent has no console (Explorer) or is no Windows program (Wine
  // started from a Unix shell): nothing changes then.
  if (!attach || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
  // The prompt does not wait for a windowed program: a Ctrl-C typed there afterwards is
  // meant for the prompt, and must not end the window and lose what was changed in it.
  SetConsoleCtrlHandler(nullptr, TRUE);
  for (Stream& stream : streams) {
    if (stream.usable) {
      SetStdHandle(stream.which, stream.given);  // as it was, whatever attaching set
      continue;
    }
    // The console's output under the stream's descriptor, as a console program has it,
    // in binary as every stream of the programs is ("\n" stays one byte).
    const HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) continue;
    const int opened = _open_osfhandle(reinterpret_cast<intptr_t>(console), _O_WRONLY | _O_BINARY);
    if (opened < 0) {
      CloseHandle(console);
      continue;
    }
    const int moved = _dup2(opened, stream.descriptor);
    _close(opened);
    if (moved != 0) continue;
    // The C run time may have marked a stream that had no handle at its start as having
    // none (descriptor -2), which no call of its own takes back (Wine's freopen refuses
    // such a stream): the stream is put on its descriptor again.
    stream.file->_file = stream.descriptor;
    SetStdHandle(stream.which, reinterpret_cast<HANDLE>(_get_osfhandle(stream.descriptor)));
    if (stream.file == stderr) error_lost = false;
  }
}

bool StandardErrorIsLost() {
  return error_lost;
}

void WaitForKeyWhereConsoleClosesWithProgram() {
  // The only process on its console: nobody started it from a console that stays (a
  // command prompt is on the console of the programs it starts).
  DWORD processes[2];
  if (GetConsoleProcessList(processes, 2) != 1) return;
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (!GetConsoleMode(input, &mode) || !GetConsoleMode(error, &mode)) return;
  std::fflush(stdout);
  std::fflush(stderr);
  const wchar_t kAsk[] = L"Press any key to close this window.";
  DWORD written = 0;
  WriteConsoleW(error, kAsk, static_cast<DWORD>(std::size(kAsk) - 1), &written, nullptr);
  // A key typed before the question does not answer it.
  FlushConsoleInputBuffer(input);
  INPUT_RECORD record{};
  DWORD got = 0;
  while (ReadConsoleInputW(input, &record, 1, &got) && got == 1) {
    if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) continue;
    switch (record.Event.KeyEvent.wVirtualKeyCode) {
      case VK_SHIFT:
      case VK_CONTROL:
      case VK_MENU:
      case VK_CAPITAL:
      case VK_NUMLOCK:
      case VK_SCROLL:
      case VK_LWIN:
      case VK_RWIN:
        continue;  // held with a key, not pressed as one
    }
    break;
  }
  WriteConsoleW(error, L"\r\n", 2, &written, nullptr);
}

void ShowWhereStandardErrorIsLost(const std::string& title, const std::string& text) {
  if (!error_lost) return;
  MessageBoxW(nullptr, Wide(text).c_str(), Wide(title).c_str(),
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace platform::host
