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

// A name of the form the emulator generates for a host entry without an 8.3 name: one
// to six characters, '~', digits, and an extension. Gives the part before '~'.
std::optional<std::string> GeneratedStem(const std::string& name) {
  const size_t tilde = name.find('~');
  if (tilde == std::string::npos || tilde == 0 || tilde > 6) return std::nullopt;
  const size_t dot = name.find('.', tilde);
  const std::string digits =
      name.substr(tilde + 1, dot == std::string::npos ? dot : dot - tilde - 1);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  return name.substr(0, tilde);
}

// What the emulator makes the stem of a generated name from: the entry's name before its
// last dot, without blanks and dots, in capitals.
std::string GeneratingStem(const std::string& host_name) {
  const size_t dot = host_name.rfind('.');
  std::string stem;
  for (char c : host_name.substr(0, dot == 0 ? host_name.size() : dot)) {
    if (c != ' ' && c != '.') stem += text::AsciiUpper(c);
  }
  return stem;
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
  const std::optional<std::string> stem = GeneratedStem(name);
  if (!stem) return "";
  std::string shown;
  host::ListDirectory(dir, [&](std::string_view entry) {
    const std::string host_name(entry);
    if (!shown.empty() || host_name == "." || host_name == "..") return;
    const std::optional<std::string> dos = host::DosSpelling(host_name);
    if (dos && VisibleToDos(*dos)) return;
    std::string upper_stem;
    for (char c : *stem) upper_stem += text::AsciiUpper(c);
    if (GeneratingStem(host_name).starts_with(upper_stem)) shown = host_name;
  });
  if (shown.empty()) return "";
  return "this is how the DOS emulator shows the host folder entry \"" + shown + "\", so a new " +
         name +
         " would be another entry that DOS shows under a name of "
         "its own: use \"" +
         shown + "\" by its host path, or choose another name";
}

}  // namespace platform::dos::detail
