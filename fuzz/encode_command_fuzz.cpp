// EncodeCommand on arbitrary typed texts, and the association line built from it.
//   - the stored command is at most 255 characters and never longer than the typed text;
//   - a typed text without a blank comes back unchanged (FILE and WAIT in a bare path stay);
//   - the program part, up to the first blank, and that blank come back unchanged;
//   - markers stand only where the first FILE and the first WAIT of the parameters stood:
//     WAIT and all after it dropped, both found giving WaitMarker right before FileMarker.
#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "product/association_list.h"

namespace {

std::string Cut(const std::string& text) {
  return text.substr(0, 255);
}

// The stored parameters as the file manager reads them, built from where FILE and WAIT
// stood in the typed parameters `r` (which begin with the blank).
std::string ExpectedParameters(const std::string& r) {
  const size_t f = r.find("FILE");
  const size_t w = r.find("WAIT");
  const std::string file(1, product::FileMarker), wait(1, product::WaitMarker);
  if (f != std::string::npos && w != std::string::npos) {
    return r.substr(0, f) + wait + file + (w > f ? r.substr(f + 4, w - f - 4) : "");
  }
  if (f != std::string::npos) return r.substr(0, f) + file + r.substr(f + 4);
  if (w != std::string::npos) return r.substr(0, w) + wait;
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  const std::string extension = input.Bytes(input.Byte() % 6);
  const std::string typed = input.Rest();
  const std::string cut = Cut(typed);
  const std::string stored = product::EncodeCommand(typed);

  fuzz::Check(stored.size() <= 255, "the stored command holds at most 255 characters");
  fuzz::Check(stored.size() <= cut.size(), "encoding never lengthens the command");
  const size_t blank = cut.find(' ');
  if (blank == std::string::npos) {
    fuzz::CheckEqual(cut, stored, "a command without a blank is stored as typed");
  } else {
    const std::string program = cut.substr(0, blank + 1);
    fuzz::CheckEqual(program, stored.substr(0, program.size()),
                     "the program part and its blank stay as typed");
    fuzz::CheckEqual(ExpectedParameters(cut.substr(blank)), stored.substr(blank),
                     "markers only where FILE and WAIT stood in the parameters");
    // A typed text without marker bytes gets exactly one marker per keyword found.
    if (cut.find_first_of("\xD5\xD0") == std::string::npos) {
      const std::string r = cut.substr(blank);
      const bool has_file = r.find("FILE") != std::string::npos;
      const bool has_wait = r.find("WAIT") != std::string::npos;
      fuzz::CheckEqual(has_file ? 1 : 0,
                       std::count(stored.begin(), stored.end(), product::FileMarker),
                       "FileMarker count");
      fuzz::CheckEqual(has_wait ? 1 : 0,
                       std::count(stored.begin(), stored.end(), product::WaitMarker),
                       "WaitMarker count");
      fuzz::Check(stored.substr(0, blank).find_first_of("\xD5\xD0") == std::string::npos,
                  "no marker in the program part");
    }
  }

  const std::string field = product::ExtensionField(extension);
  fuzz::CheckEqual(3, static_cast<long long>(field.size()), "the extension field's width");
  fuzz::Check(field.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos,
              "no small letter in the extension field");
  const std::string line = product::AssociationLine(extension, stored);
  fuzz::Check(line.size() <= 255, "an association line holds at most 255 characters");
  fuzz::CheckEqual(Cut(field + stored), line, "the association line is field and command");
  return 0;
}
