// What DOS makes of one component of a name, so that every file and directory the
// programs create can be reached again from DOS, and nothing DOS cannot name is seen.
//
// DOS keeps a name as 8 characters before its dot and 3 after it, in capitals. A longer
// typed component is cut to that form, both when it is created and when it is looked up:
// the cut name finds what the cut name created, as under DOS, where VERYLONGNAME opens
// VERYLONG. A component DOS refuses (a second dot, a wildcard, a character DOS keeps out
// of names, a control code, a blank) names nothing, and a device name (CON, NUL, ...)
// names the device in every directory, never a file or a directory.

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/core/text.h"
#include "platform/dos/private/dos_state.h"
#include "platform/host/host_paths.h"

namespace platform::dos::detail {

namespace {

constexpr size_t kBaseLength = 8;
constexpr size_t kExtensionLength = 3;

bool AllowedInName(unsigned char c) {
  // A blank is allowed in a DOS directory entry but no DOS command can type it; it is
  // refused as DOS's own name parsing refuses it. ':' would read as a drive.
  return c > ' ' && std::strchr("\"*+,/:;<=>?[\\]|", c) == nullptr;
}

// A device name holds in every directory and with any extension: CON.TXT is the console.
bool IsDevice(const std::string& base) {
  static constexpr const char* kDevices[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2",
                                             "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};
  for (const char* device : kDevices) {
    if (text::SameIgnoringAsciiCase(base, device)) return true;
  }
  return false;
}

}  // namespace

ComponentName DosComponent(const std::string& typed) {
  ComponentName result;
  if (typed.empty()) return result;
  for (char c : typed) {
    if (!AllowedInName(static_cast<unsigned char>(c))) return result;
  }
  const size_t dot = typed.find('.');
  if (dot == 0) return result;  // nothing before the dot ('.' and '..' never get here)
  std::string base = typed.substr(0, dot);
  std::string extension;
  if (dot != std::string::npos) {
    extension = typed.substr(dot + 1);
    if (extension.find('.') != std::string::npos) return result;
  }
  base.resize(std::min(base.size(), kBaseLength));
  extension.resize(std::min(extension.size(), kExtensionLength));
  result.name = extension.empty() ? base : base + "." + extension;
  result.kind = IsDevice(base) ? ComponentName::Device : ComponentName::Name;
  return result;
}

bool VisibleToDos(const std::string& host_name) {
  const ComponentName dos = DosComponent(host_name);
  return dos.kind == ComponentName::Name && dos.name == host_name;
}

namespace {

// The bytes above 0x7E that the judge emulator reaches in a name typed at its prompt
// or in a batch file: tried byte by byte, it finds and makes only these, and answers
// "Illegal Path" or makes nothing for every other one (0x7F included), although DIR
// lists such host entries.
bool EmulatorReaches(unsigned char c) {
  return c < 0x7F || c == 0xA0 || c == 0xBD || c == 0xE5 || c == 0xF6 || c == 0xFF;
}

}  // namespace

std::optional<unsigned char> UnreachableByte(const std::string& name) {
  for (unsigned char c : name) {
    if (!EmulatorReaches(c)) return c;
  }
  return std::nullopt;
}

std::string NotMadeBecause(const std::string& dir, const std::string& name) {
  for (unsigned char c : name) {
    if (!EmulatorReaches(c)) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      const std::string hex = {kHex[c >> 4], kHex[c & 15]};
      return "the DOS emulator cannot reach a name with the code page 437 character " + hex +
             " (hex) in it: choose a name without it";
    }
  }
  if (!LooksGenerated(name)) return "";
  // The emulator's own names are never made: DOS would show the new entry under another.
  const std::string stem = text::AsciiUpper(name.substr(0, name.find('~'))) + "~";
  std::string shown;
  for (const ShownEntry& entry : NamesShown(dir)) {
    if (shown.empty() && entry.generated && entry.dos_name.starts_with(stem)) {
      shown = entry.host_name;
    }
  }
  if (shown.empty()) {
    return "a name of the form " + name +
           " is one the DOS emulator gives a long host name, and it is never made on the "
           "host: choose another name";
  }
  return "the DOS emulator shows the host entry \"" + shown +
         "\" under a name of this form, so a new " + name +
         " would be another entry that DOS shows under a name of its own: use the name DOS "
         "shows for \"" +
         shown + "\", or choose another name";
}

}  // namespace platform::dos::detail
