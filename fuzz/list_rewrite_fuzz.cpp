// The list-file rewrites on arbitrary file bytes, through the real DOS file services on a
// temporary directory mapped as drive C: (ProgramDir C:\VIQ\): ReplaceLineOne and
// DeleteLine of the association list, DeleteArchiver and AddArchiver of the archiver list
// (with the extension table in a VIQ.PRG of its own, at position 0).
//
// The first input byte chooses the operation, the next ones its arguments; the rest is the
// list file as another tool may have left it: NUL bytes, Ctrl-Z, lines of any length, CR or
// LF alone, no final line end. After each operation VIQ.TMP is gone, no line is longer than
// 255 characters, and the list holds exactly what a reader of the old list by the DOS text
// rules (lines end at CR LF, LF or CR; Ctrl-Z ends the text; a line is cut to 255) would
// expect of the operation, written with CR LF. New lines may hold any byte; CR, LF and
// Ctrl-Z in them never reach the file.
//
// The stand-in file manager's reader (tools/file_manager_reader.h) reads the old list and
// the list each operation leaves: it never crashes or stops on any bytes, it sees exactly
// the lines of the DOS text rules, opening a file takes the first line of its extension
// (else line 1), and what a writer has just written is what the reader finds: the new
// default viewer, the new archiver's extract command beside its table entry.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/core/stop.h"
#include "platform/dos/dos.h"
#include "platform/host/environment.h"
#include "platform/host/host_places.h"
#include "product/archiver_list.h"
#include "product/association_list.h"
#include "product/extension_table.h"
#include "tests/dos_text_reader.h"
#include "tools/file_manager_reader.h"

namespace {

namespace fs = std::filesystem;

constexpr char kProgramDir[] = "C:\\VIQ\\";

// The drive, made and mapped once for the whole run and removed at its end.
struct Drive {
  fs::path root;
  Drive() {
    root = platform::host::MakeTempDirectory("viq-fuzz");
    fs::create_directories(root / "VIQ");
    platform::environment::Set("VIQ_DRIVE_C", root.string());
    platform::environment::Unset("VIQ_FAULT");
    platform::dos::Reset();
  }
  ~Drive() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

fs::path ProgramDir() {
  static const Drive drive;
  return drive.root / "VIQ";
}

// A second installation, C:\READ\, for reading an archiver list beside a whole VIQ.PRG.
constexpr char kReadDir[] = "C:\\READ\\";
fs::path ReadDir() {
  return ProgramDir().parent_path() / "READ";
}

void Put(const std::string& name, const std::string& bytes, const fs::path& dir = ProgramDir()) {
  std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string Get(const std::string& name) {
  std::ifstream in(ProgramDir() / name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

using test_model::DosLines;

// Lines as a list writer writes them: without CR, LF and Ctrl-Z (which would split the
// line or end the file), cut to 255, each with CR LF.
std::string DosText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    std::string kept;
    for (char c : line) {
      if (c != '\r' && c != '\n' && c != '\x1A') kept += c;
    }
    text += kept.substr(0, 255) + "\r\n";
  }
  return text;
}

// Runs `operation`; a run-time error or a halt is a failure here, since every input is
// a readable file on a writable drive.
template <typename Operation>
void RunClean(Operation operation, const char* what) {
  try {
    operation();
  } catch (const platform::Stop& stop) {
    fuzz::Fail(what, "no stop",
               "a stop with exit code " + std::to_string(stop.error_number) + ": " + stop.line);
  } catch (const platform::Halt& halt) {
    fuzz::Fail(what, "no stop",
               "a halt with exit code " + std::to_string(halt.exit_code) + ": " + halt.line);
  }
}

void CheckAfter(const std::string& list_name, const std::string& expected, const char* what) {
  fuzz::Check(!fs::exists(ProgramDir() / "VIQ.TMP"), "VIQ.TMP is gone after a rewrite");
  const std::string list = Get(list_name);
  fuzz::CheckEqual(expected, list, what);
  size_t line_start = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] != '\r' && list[i] != '\n') continue;
    fuzz::Check(i - line_start <= 255, "no line of the result longer than 255 characters");
    line_start = i + 1;
  }
}

// --- The reader ---

template <typename Answer>
void CheckAnswered(const Answer& answer, const char* what) {
  fuzz::CheckEqual("", answer.refusal, what);
}

// The list `name` of ProgramDir as the reader sees it: the lines of the DOS rules.
std::vector<std::string> ReaderLines(const std::string& name, const std::string& bytes) {
  std::vector<std::string> lines;
  RunClean([&] { lines = file_manager::ReadListLines(kProgramDir + name); }, "ReadListLines");
  const std::vector<std::string> expected = DosLines(bytes);
  fuzz::CheckEqual(static_cast<long long>(expected.size()), static_cast<long long>(lines.size()),
                   "the reader's number of lines");
  for (size_t i = 0; i < lines.size(); ++i) {
    fuzz::CheckEqual(expected[i], lines[i], "a line the reader sees");
  }
  return lines;
}

// Opening a file whose extension is that of line `pick` (from 2) when that line begins
// with three plain characters, else a file without extension: the reader takes the first
// line with the same three characters, else line 1, and no marker reaches the command.
void CheckOpening(const std::vector<std::string>& lines, size_t pick) {
  std::string extension = "   ", name = "N";
  if (lines.size() >= 2) {
    const std::string& line = lines[1 + pick % (lines.size() - 1)];
    const std::string head = line.substr(0, 3);
    if (head.size() == 3 && std::all_of(head.begin(), head.end(), [](char c) {
          return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        })) {
      extension = head;
      name = "N." + head;
    }
  }
  size_t expected = 1;
  for (size_t k = 2; k <= lines.size(); ++k) {
    if (lines[k - 1].size() >= 3 && lines[k - 1].compare(0, 3, extension) == 0) {
      expected = k;
      break;
    }
  }
  file_manager::Opening opening;
  RunClean([&] { opening = file_manager::Open(kProgramDir, name); }, "Open");
  CheckAnswered(opening, "opening a file of a readable list");
  fuzz::CheckEqual(static_cast<long long>(expected), static_cast<long long>(opening.line),
                   "the line that opening takes");
  const std::string command =
      expected == 1 ? (lines.empty() ? "" : lines[0]) : lines[expected - 1].substr(3);
  fuzz::CheckEqual(command, opening.stored_command, "the command that opening takes");
  if (opening.runs) {
    fuzz::Check(opening.command_line.find(name) != std::string::npos,
                "the opened file's name stands in the command line");
    const size_t parameters = std::min(command.find(' '), command.size());
    const std::string program = command.substr(0, parameters);
    fuzz::CheckEqual(program, opening.command_line.substr(0, program.size()),
                     "the command line begins with the program part");
    const std::string rest = opening.command_line.substr(program.size());
    fuzz::Check(rest.find('\xD0') == std::string::npos && rest.find('\xD5') == std::string::npos,
                "no marker reaches the command line");
    fuzz::Check(opening.waits == (command.find('\xD0', parameters) != std::string::npos),
                "waits exactly when a WaitMarker stands in the parameters");
  }
}

// The archiver that AddArchiver has just added, read back from a whole VIQ.PRG holding the
// table it wrote: the reader pairs the entry with the group the writer appended.
void CheckAddedArchiver(const std::string& table, const std::string& field) {
  if (field[0] == '~' || field.find_first_of(".\\/:") != std::string::npos) return;
  std::string prg(124000, 'p');
  prg += "~~" + table + "gap!" + std::string(42, '%') + "\x05&&&&&\x0a";
  fs::create_directories(ReadDir());
  Put("VIQ.PRG", prg, ReadDir());
  const std::string list = Get("VIQ_ARCH.DAT");
  Put("VIQ_ARCH.DAT", list, ReadDir());
  size_t entry = 0;
  while (table.compare(3 * entry, 3, field) != 0) ++entry;  // the new entry matches at last
  const std::vector<std::string> lines = DosLines(list);
  std::string archive = "X." + field;
  archive.erase(archive.find_last_not_of(' ') + 1);
  file_manager::Extraction extraction;
  RunClean([&] { extraction = file_manager::Extract(kReadDir, archive, "D:\\"); }, "Extract");
  const std::string& extract = lines[3 * entry];
  if (extract.empty()) {
    fuzz::Check(extraction.refusal.find("holds no extract command") != std::string::npos,
                "an empty extract command is refused");
    return;
  }
  CheckAnswered(extraction, "extracting the archiver just added");
  fuzz::CheckEqual(static_cast<long long>(entry + 1), static_cast<long long>(extraction.entry),
                   "the table entry of the archiver just added");
  fuzz::CheckEqual(extract, extraction.stored_command, "the extract command just added");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ProgramDir();
  fuzz::Input input(data, size);
  const uint8_t operation = input.Byte() % 4;
  const uint8_t argument = input.Byte();

  if (operation == 0) {  // a new DefaultViewer in place of line 1
    const std::string line = input.Bytes(argument + 2 * input.Byte());
    const std::string old = input.Rest();
    Put("VIQ_VIEW.DAT", old);
    CheckOpening(ReaderLines("VIQ_VIEW.DAT", old), argument);
    RunClean([&] { product::ReplaceLineOne(kProgramDir, line); }, "ReplaceLineOne");
    std::vector<std::string> lines = DosLines(old);
    const std::string replaced = DosText({line});
    lines.erase(lines.begin(), lines.begin() + std::min<size_t>(1, lines.size()));
    CheckAfter("VIQ_VIEW.DAT", replaced + DosText(lines), "VIQ_VIEW.DAT after ReplaceLineOne");
    CheckOpening(ReaderLines("VIQ_VIEW.DAT", Get("VIQ_VIEW.DAT")), argument);
  } else if (operation == 1) {  // delete association line k
    const size_t k = argument;
    const std::string old = input.Rest();
    Put("VIQ_VIEW.DAT", old);
    CheckOpening(ReaderLines("VIQ_VIEW.DAT", old), argument);
    RunClean([&] { product::DeleteLine(kProgramDir, k); }, "DeleteLine");
    std::vector<std::string> lines = DosLines(old);
    if (k >= 1 && k <= lines.size()) lines.erase(lines.begin() + static_cast<long>(k - 1));
    CheckAfter("VIQ_VIEW.DAT", DosText(lines), "VIQ_VIEW.DAT after DeleteLine");
    CheckOpening(ReaderLines("VIQ_VIEW.DAT", Get("VIQ_VIEW.DAT")), argument);
  } else if (operation == 3) {  // add an archiver to a table of n entries
    const size_t n = argument % 21;
    const std::string extension = input.Bytes(input.Byte() % 4);
    const std::string extract = input.Bytes(input.Byte());
    const std::string create = input.Bytes(input.Byte());
    const std::string old = input.Rest();
    std::string extensions;
    for (size_t i = 0; i < n; ++i) extensions += "A" + std::to_string(10 + i);
    product::ExtensionTable table = product::MakeExtensionTable(extensions);
    Put("VIQ.PRG", std::string(table.bytes.begin(), table.bytes.end()));
    Put("VIQ_ARCH.DAT", old);
    ReaderLines("VIQ_ARCH.DAT", old);
    RunClean([&] { product::AddArchiver(kProgramDir, 0, table, extension, extract, create); },
             "AddArchiver");
    if (n == 20) {
      fuzz::CheckEqual(old, Get("VIQ_ARCH.DAT"), "VIQ_ARCH.DAT after adding to a full table");
      fuzz::Check(!fs::exists(ProgramDir() / "VIQ.TMP"), "no VIQ.TMP without a rewrite");
    } else {
      std::vector<std::string> lines = DosLines(old);
      lines.resize(3 * n);  // the new group follows the n groups of the table
      lines.insert(lines.end(), {extract, create, ""});
      CheckAfter("VIQ_ARCH.DAT", DosText(lines), "VIQ_ARCH.DAT after AddArchiver");
      std::string expected_table = extensions + product::ExtensionField(extension);
      expected_table.resize(60, '~');
      fuzz::CheckEqual(expected_table, Get("VIQ.PRG"), "the table after AddArchiver");
      CheckAddedArchiver(expected_table, product::ExtensionField(extension));
    }
  } else {  // delete archiver r of a table of n entries
    const size_t n = argument % 21;
    const size_t r = input.Byte() % 22;
    const std::string old = input.Rest();
    std::string extensions;
    for (size_t i = 0; i < n; ++i) extensions += "A" + std::to_string(10 + i);
    product::ExtensionTable table = product::MakeExtensionTable(extensions);
    Put("VIQ.PRG", std::string(table.bytes.begin(), table.bytes.end()));
    Put("VIQ_ARCH.DAT", old);
    ReaderLines("VIQ_ARCH.DAT", old);
    RunClean([&] { product::DeleteArchiver(kProgramDir, 0, table, r); }, "DeleteArchiver");
    if (r >= n) {
      // Nothing is written: the list keeps its very bytes.
      fuzz::CheckEqual(old, Get("VIQ_ARCH.DAT"), "VIQ_ARCH.DAT after deleting no entry");
      fuzz::Check(!fs::exists(ProgramDir() / "VIQ.TMP"), "no VIQ.TMP without a rewrite");
    } else {
      std::vector<std::string> lines = DosLines(old);
      lines.resize(3 * n);  // missing lines read empty, lines after 3n are dropped
      lines.erase(lines.begin() + static_cast<long>(3 * r),
                  lines.begin() + static_cast<long>(3 * r + 3));
      CheckAfter("VIQ_ARCH.DAT", DosText(lines), "VIQ_ARCH.DAT after DeleteArchiver");
      std::string expected_table = extensions.substr(0, 3 * r) + extensions.substr(3 * r + 3);
      expected_table.resize(60, '~');
      fuzz::CheckEqual(expected_table, Get("VIQ.PRG"), "the table after DeleteArchiver");
    }
  }
  return 0;
}
