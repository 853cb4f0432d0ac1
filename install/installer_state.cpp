/*
 * Defines the one State that installer steps share, and helpers that reset it, cut or check text
 * and collect failures.
 */
#include "install/installer_state.h"

#include "platform/machine/console.h"
#include "product/list_lock.h"

namespace install {

InstallerState State;

void ResetState() {
  State = InstallerState{};
  product::ResetListLock();
}

std::string Cut255(std::string text) {
  if (text.size() > 255) text.resize(255);
  return text;
}

bool HasControlCharacter(const std::string& answer) {
  for (const char c : answer) {
    // Unsigned, so that bytes from 128 up are not taken for negative codes below 32.
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127) return true;
  }
  return false;
}

void ReportFailure(const std::string& line) {
  namespace console = platform::console;
  console::Write(line);
  console::Bell();
  console::WriteLine();
  State.Failures.push_back(line);
}

}  // namespace install
