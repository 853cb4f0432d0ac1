#include "product/archiver_pair.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/core/text.h"
#include "platform/dos/dos.h"
#include "product/archiver_list.h"
#include "product/association_list.h"
#include "product/patch_points.h"

namespace product {

namespace {

namespace dos = platform::dos;

// The six archivers install knows, by the extension it gives each: the programs that
// read such an archive (extract) and the ones that make it (create), base names in
// capitals. PAK's program reads ARC archives too, so an ARC entry may name it.
struct KnownPair {
  const char* extension;
  std::array<const char*, 3> programs;
};
constexpr std::array<KnownPair, 6> kKnown = {{
    {"ARJ", {"ARJ", "", ""}},
    {"ZIP", {"PKUNZIP", "PKZIP", ""}},
    {"LZH", {"LHA", "", ""}},
    {"PAK", {"PAK", "", ""}},
    {"ARC", {"PKUNPAK", "PKPAK", "PAK"}},
    {"ZOO", {"ZOO", "", ""}},
}};

// The program of a stored command by its base name in capitals: the last component of
// its program part, without the extension ("C:\ARC\pkunzip.exe -d ..." is PKUNZIP).
std::string BaseName(const std::string& command) {
  std::string program = ProgramPart(command);
  const size_t last = program.find_last_of("\\/:");
  if (last != std::string::npos) program = program.substr(last + 1);
  const size_t dot = program.find('.');
  return platform::text::AsciiUpper(program.substr(0, dot));
}

const KnownPair* KnownExtension(const std::string& extension) {
  for (const KnownPair& known : kKnown) {
    if (extension == known.extension) return &known;
  }
  return nullptr;
}

// The extension whose well-known archiver `program` is, when it is one.
const KnownPair* KnownProgram(const std::string& program) {
  if (program.empty()) return nullptr;
  for (const KnownPair& known : kKnown) {
    if (std::find(known.programs.begin(), known.programs.end(), program) != known.programs.end())
      return &known;
  }
  return nullptr;
}

bool Reads(const KnownPair& known, const std::string& program) {
  return std::find(known.programs.begin(), known.programs.end(), program) != known.programs.end();
}

std::string Trimmed(std::string extension) {
  extension.erase(extension.find_last_not_of(' ') + 1);
  return extension;
}

}  // namespace

std::vector<std::string> ArchiverPairFindings(const std::vector<std::string>& extensions,
                                              const std::vector<std::string>& lines) {
  std::vector<std::string> findings;
  for (size_t i = 0; i < extensions.size(); ++i) {
    const KnownPair* entry = KnownExtension(extensions[i]);
    if (!entry) continue;
    for (size_t line = 3 * i; line < 3 * i + 2 && line < lines.size(); ++line) {
      const std::string program = BaseName(lines[line]);
      const KnownPair* other = KnownProgram(program);
      if (!other || Reads(*entry, program)) continue;
      findings.push_back(Trimmed(extensions[i]) + " (entry " + std::to_string(i + 1) + ") runs " +
                         ProgramPart(lines[line]) + ", the archiver of " + other->extension +
                         " (line " + std::to_string(line + 1) + ")");
      break;
    }
  }
  for (size_t line = 3 * extensions.size(); line < lines.size(); ++line) {
    if (lines[line].empty()) continue;
    findings.push_back("line " + std::to_string(line + 1) +
                       " on holds commands that no extension reaches (the table has " +
                       std::to_string(extensions.size()) + " entries, the list has lines for " +
                       std::to_string((lines.size() + 2) / 3) + ")");
    break;
  }
  return findings;
}

std::vector<std::string> FindArchiverPairFindings(const std::string& program_dir,
                                                  uint32_t marker_position) {
  const std::string list_name = program_dir + kArchiverListName;
  if (!dos::FileExists(list_name)) return {};
  // Both opened for reading only: a read-only installation is checked as well as any.
  ExtensionTable table;
  table.bytes.fill(kTableFill);
  dos::File prg = dos::Open(program_dir + kProgramFileName, dos::Access::Read);
  dos::Seek(prg, marker_position);
  dos::Read(prg, table.bytes.data(), table.bytes.size());
  dos::Close(prg);
  std::vector<std::string> lines;
  dos::File list = dos::Open(list_name, dos::Access::Read);
  while (!dos::EndOfFile(list)) lines.push_back(dos::ReadLine(list));
  dos::Close(list);
  return ArchiverPairFindings(ListExtensions(table), lines);
}

std::vector<std::string> FindArchiverPairFindings(const std::string& program_dir) {
  const std::string prg_name = program_dir + kProgramFileName;
  if (!dos::FileExists(prg_name) || !dos::FileExists(program_dir + kArchiverListName)) return {};
  std::vector<uint8_t> window(kInstallWindow);
  dos::File prg = dos::Open(prg_name, dos::Access::Read);
  dos::Seek(prg, kSearchStart);
  window.resize(dos::Read(prg, window.data(), window.size()));
  dos::Close(prg);
  const std::optional<size_t> pair = FindTildePair(window.data(), window.size());
  if (!pair) return {};
  return FindArchiverPairFindings(program_dir, kSearchStart + static_cast<uint32_t>(*pair) + 2);
}

std::string ArchiverPairWords(const std::string& program_dir,
                              const std::vector<std::string>& findings) {
  std::string words = "the extension table of " + dos::ExpandPath(program_dir + kProgramFileName) +
                      " and " + dos::ExpandPath(program_dir + kArchiverListName) +
                      " are out of step: ";
  for (size_t i = 0; i < findings.size(); ++i) words += (i == 0 ? "" : "; ") + findings[i];
  // DOS text (the names) in UTF-8, as a terminal shows it.
  return platform::text::Utf8FromCodePage437(
      words +
      "; the file manager would run the wrong archiver: delete and add the archivers again "
      "in VIQCFG's archiver editor, or install again naming your archive directory");
}

}  // namespace product
