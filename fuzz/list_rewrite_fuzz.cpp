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
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/dos.h"
#include "platform/stop.h"
#include "product/archiver_list.h"
#include "product/association_list.h"
#include "product/extension_table.h"
#include "tests/dos_text_reader.h"

namespace {

namespace fs = std::filesystem;

constexpr char kProgramDir[] = "C:\\VIQ\\";

// The drive, made and mapped once for the whole run and removed at its end.
struct Drive {
  fs::path root;
  Drive() {
    std::random_device random;
    root = fs::temp_directory_path() /
           ("viq_fuzz_" + std::to_string(random()) + "_" + std::to_string(random()));
    fs::create_directories(root / "VIQ");
    setenv("VIQ_DRIVE_C", root.c_str(), 1);
    unsetenv("VIQ_FAULT");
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

void Put(const std::string& name, const std::string& bytes) {
  std::ofstream out(ProgramDir() / name, std::ios::binary | std::ios::trunc);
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

// Runs `operation`; a run-time error or any other stop is a failure here, since every
// input is a readable file on a writable drive.
template <typename Operation>
void RunClean(Operation operation, const char* what) {
  try {
    operation();
  } catch (const platform::Stop& stop) {
    fuzz::Fail(what, "no stop", "a stop with exit code " + std::to_string(stop.exit_code) +
                                    ": " + stop.line);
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
    RunClean([&] { product::ReplaceLineOne(kProgramDir, line); }, "ReplaceLineOne");
    std::vector<std::string> lines = DosLines(old);
    const std::string replaced = DosText({line});
    lines.erase(lines.begin(), lines.begin() + std::min<size_t>(1, lines.size()));
    CheckAfter("VIQ_VIEW.DAT", replaced + DosText(lines), "VIQ_VIEW.DAT after ReplaceLineOne");
  } else if (operation == 1) {  // delete association line k
    const size_t k = argument;
    const std::string old = input.Rest();
    Put("VIQ_VIEW.DAT", old);
    RunClean([&] { product::DeleteLine(kProgramDir, k); }, "DeleteLine");
    std::vector<std::string> lines = DosLines(old);
    if (k >= 1 && k <= lines.size()) lines.erase(lines.begin() + static_cast<long>(k - 1));
    CheckAfter("VIQ_VIEW.DAT", DosText(lines), "VIQ_VIEW.DAT after DeleteLine");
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
