// The console's standard streams in the browser: the page's terminal component. Output
// goes to it as bytes at each flush; input is the bytes typed into it, awaited one at a
// time. A page without a terminal is no terminal: output then goes to the browser's
// console, and the input is at its end. Closing the tab ends the program; there is no
// interrupt to take. The page flushes what is left when the program has ended.
#include <emscripten.h>

#include <string>

#include "platform/core/text.h"
#include "platform/host/host_terminal.h"

// clang-format off
EM_JS(int, viq_terminal_present, (), {
  return typeof Module.terminalWrite === 'function' ? 1 : 0;
});

EM_JS(void, viq_terminal_write, (const char* bytes, int count), {
  const copy = HEAPU8.slice(bytes, bytes + count);
  if (typeof Module.terminalWrite === 'function') {
    Module.terminalWrite(copy);
  } else {
    console.log(new TextDecoder().decode(copy));
  }
});

EM_JS(int, viq_terminal_key_input, (int on), {
  if (typeof Module.terminalKeyInput !== 'function') return 0;
  Module.terminalKeyInput(on !== 0);
  return 1;
});

EM_JS(int, viq_terminal_columns, (), {
  return typeof Module.terminalColumns === 'number' ? Module.terminalColumns : 80;
});

EM_ASYNC_JS(int, viq_terminal_read, (), {
  if (typeof Module.terminalRead !== 'function') return -1;
  return await Module.terminalRead();
});
// clang-format on

namespace platform::host {

namespace {

std::string pending;

}  // namespace

void SetUpConsoleStreams() {}

bool OutputIsTerminal() {
  return viq_terminal_present() == 1;
}

bool InputIsTerminal() {
  return viq_terminal_present() == 1;
}

void WriteOutput(std::string_view text) {
  pending.append(text);
}

void FlushOutput() {
  if (pending.empty()) return;
  viq_terminal_write(pending.data(), static_cast<int>(pending.size()));
  pending.clear();
}

bool ReadInputByte(char& byte) {
  FlushOutput();
  const int got = viq_terminal_read();
  if (got < 0) return false;
  byte = static_cast<char>(got);
  return true;
}

// The terminal component sends UTF-8.
std::optional<std::string> InputAsUtf8(std::string_view bytes) {
  if (!text::IsUtf8(bytes)) return std::nullopt;
  return std::string(bytes);
}

// The page's terminal then hands on each key as typed, without echo (a terminal's raw
// mode, Enter as a line end); EndKeyInput gives its line editing back.
bool BeginKeyInput() {
  return viq_terminal_key_input(1) == 1;
}

void EndKeyInput() {
  viq_terminal_key_input(0);
}

int TerminalColumns() {
  return viq_terminal_columns();
}

void TakeInterrupts(std::string_view) {}

// What the program wrote last, handed on by the page once the program has ended (a
// program in the page ends without the C library's end, which would flush it).
extern "C" EMSCRIPTEN_KEEPALIVE void viq_terminal_flush() {
  FlushOutput();
}

void SetGiveBackNeeded(bool) {}

}  // namespace platform::host
