// viq-mkdist: writes a stand-in distribution of the file manager, so that the installer
// and the configuration program can be run and tested on files of the right shape.
//
//   viq-mkdist DIR [--display-flags N] [--behaviour-flags N] [--table TEXT] [--delay N]
//                  [--verbose]
//
// The seven files hold exactly the places that the two programs read and patch, and
// nothing of any real program:
//   VIQ.COM      256 bytes: the settings bytes at offsets 3 and 4, the zeroed 49-byte
//                loader path field at 174. It starts with a RET, so it does nothing if
//                someone runs it under DOS.
//   VIQ.PRG      140000 bytes: after byte 124000 the "~~" pair, the 60-byte extension
//                table (padded with '~'), a 4-byte gap, the 42-byte install-directory
//                field (filled with '%'), then the delay marker (length byte 5, "&&&&&")
//                and the delay byte. No other "~~" or "&&" anywhere in the search windows.
//   VIQCFG.PRG   a copy of the VIQCFG built beside this tool.
//   VIQ_UTIL.DAT, VIQ.HLP, WHATS.NEW, ORDER.FRM   a few lines of text each.
// Numbers may be decimal or 0x hexadecimal. Usage errors exit 2, other failures 1.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/host_places.h"
#include "product/patch_points.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kComSize = 256;
constexpr size_t kPrgSize = 140000;
// Where the stand-in puts its "~~" pair: a little after the start of the search, so the
// search really has to look for it.
constexpr size_t kPairAt = product::kSearchStart + 100;
// The delay marker: some bytes after the install-directory field, as a constant of
// the program's data would lie.
constexpr size_t kDelayMarkerGap = 12;

struct Options {
  fs::path directory;
  uint8_t display_flags = 0x21;    // one column, sorted by name
  uint8_t behaviour_flags = 0x00;  // no mouse jumps, no exploding windows
  std::string table = "ARJZIP";
  uint8_t delay_ms = 10;
  bool verbose = false;
};

[[noreturn]] void Usage(const std::string& problem) {
  std::cerr << "viq-mkdist: " << problem << "\n"
            << "usage: viq-mkdist DIR [--display-flags N] [--behaviour-flags N] "
               "[--table TEXT] [--delay N] [--verbose]\n";
  std::exit(2);
}

[[noreturn]] void Fail(const std::string& problem) {
  std::cerr << "viq-mkdist: " << problem << "\n";
  std::exit(1);
}

uint8_t ByteOption(const std::string& name, const std::string& text) {
  char* end = nullptr;
  errno = 0;
  const bool hex = text.starts_with("0x") || text.starts_with("0X");
  const unsigned long value = std::strtoul(text.c_str(), &end, hex ? 16 : 10);
  if (text.empty() || text[0] == '-' || *end != '\0' || errno != 0 || value > 255) {
    Usage(name + " needs a number from 0 to 255, got \"" + text + "\"");
  }
  return static_cast<uint8_t>(value);
}

const platform::command_line::ProgramInfo kMkdist{
    .name = "viq-mkdist",
    .usage = "viq-mkdist DIR [--display-flags N] [--behaviour-flags N] [--table TEXT] "
             "[--delay N] [--verbose]",
    .help =
        "Writes a stand-in distribution of the file manager into DIR (made when missing):\n"
        "VIQ.COM and VIQ.PRG with the places the set-up programs patch, VIQCFG.PRG (a copy\n"
        "of the VIQCFG beside this tool) and four short text files. It holds nothing of the\n"
        "real file manager; it is for trying and testing install and VIQCFG.\n"
        "\n"
        "Options (numbers decimal or 0x hexadecimal, 0 to 255):\n"
        "  --display-flags N    settings byte at offset 3 of VIQ.COM (default 0x21)\n"
        "  --behaviour-flags N  settings byte at offset 4 of VIQ.COM (default 0x00)\n"
        "  --table TEXT         starting archive extension table, three characters each\n"
        "                       (default ARJZIP)\n"
        "  --delay N            exploding-window delay byte (default 10)\n"
        "  --verbose            name each file written\n"
        "  --help, --version\n"
        "\n"
        "Exit codes: 0 done, 1 a file could not be written, 2 a wrong command line.\n",
    .flags = {"--verbose"},
    .valued_options = {"--display-flags", "--behaviour-flags", "--table", "--delay"}};

Options ParseArguments(int argc, char** argv) {
  if (auto end = platform::command_line::AnswerStandardOptions(argc, argv, kMkdist)) std::exit(*end);
  Options options;
  bool have_directory = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(argument + " needs a value");
      return argv[++i];
    };
    if (argument == "--display-flags") {
      options.display_flags = ByteOption(argument, value());
    } else if (argument == "--behaviour-flags") {
      options.behaviour_flags = ByteOption(argument, value());
    } else if (argument == "--delay") {
      options.delay_ms = ByteOption(argument, value());
    } else if (argument == "--table") {
      options.table = value();
    } else if (argument == "--verbose") {
      options.verbose = true;
    } else if (argument.starts_with("-") && argument != "-") {
      Usage("unknown option " + argument);
    } else if (have_directory) {
      Usage("only one directory, got a second: " + argument);
    } else {
      options.directory = argument;
      have_directory = true;
    }
  }
  if (!have_directory) Usage("no directory given");
  const std::string& table = options.table;
  if (table.size() > product::kExtensionTableSize || table.size() % 3 != 0) {
    Usage("--table needs three-character extensions, at most 20, got \"" + table + "\"");
  }
  for (char c : table) {
    // '~' and '&' would be taken for the markers; '%' is the install field's filler.
    if (static_cast<unsigned char>(c) <= ' ' || c == '~' || c == '&' || c == '%' ||
        static_cast<unsigned char>(c) >= 0x7F) {
      Usage("--table may hold only printable characters other than ~ & %, got \"" + table + "\"");
    }
  }
  return options;
}

void Put(std::vector<uint8_t>& image, size_t at, const std::string& text) {
  std::copy(text.begin(), text.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
}

std::vector<uint8_t> MakeCom(const Options& options) {
  std::vector<uint8_t> image(kComSize, 0);
  image[0] = 0xC3;  // RET: the stand-in loader ends at once if it is ever run
  image[1] = 0x90;
  image[2] = 0x90;
  image[3] = options.display_flags;
  image[4] = options.behaviour_flags;
  Put(image, 8,
      "VIQ stand-in loader. Settings bytes at offsets 3 and 4; loader path field at 174.");
  // The loader path field stays zero until the installer writes it.
  return image;
}

std::vector<uint8_t> MakePrg(const Options& options) {
  std::vector<uint8_t> image(kPrgSize, 0);
  Put(image, 0,
      "VIQ stand-in main program. It holds only the places that VIQCFG and install patch.\r\n");
  size_t at = kPairAt;
  Put(image, at, "~~");
  at += 2;
  std::string table = options.table;
  table.resize(product::kExtensionTableSize, '~');
  Put(image, at + product::kExtensionTableOffset, table);
  // The 4-byte gap after the table stays zero.
  Put(image, at + product::kInstallDirectoryOffset,
      std::string(product::kInstallDirectorySize, '%'));
  at += product::kInstallDirectoryOffset + product::kInstallDirectorySize + kDelayMarkerGap;
  image[at] = 5;  // the length byte of the marker text
  Put(image, at + 1, "&&&&&");
  image[at + 6] = options.delay_ms;
  return image;
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) Fail("cannot write " + path.string());
}

// DOS text: lines end in CR LF.
void WriteText(const fs::path& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

fs::path OwnDirectory() {
  try {
    return platform::host::OwnExecutable().parent_path();
  } catch (const std::runtime_error& error) {
    Fail(std::string("cannot find my own directory: ") + error.what());
  }
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseArguments(argc, argv);
  // VIQCFG in a build tree; installed system-wide it is viqcfg.
  fs::path viqcfg = OwnDirectory() / platform::host::ProgramFileName("VIQCFG");
  if (!fs::is_regular_file(viqcfg)) viqcfg = OwnDirectory() / platform::host::ProgramFileName("viqcfg");
  if (!fs::is_regular_file(viqcfg)) Fail("VIQCFG not found beside viq-mkdist: " + viqcfg.string());

  std::error_code error;
  fs::create_directories(options.directory, error);
  if (error) Fail("cannot make " + options.directory.string() + ": " + error.message());

  const fs::path& dir = options.directory;
  WriteFile(dir / "VIQ.COM", MakeCom(options));
  WriteFile(dir / "VIQ.PRG", MakePrg(options));
  fs::copy_file(viqcfg, dir / "VIQCFG.PRG", fs::copy_options::overwrite_existing, error);
  if (error) Fail("cannot copy " + viqcfg.string() + ": " + error.message());
  WriteText(dir / "VIQ_UTIL.DAT",
            {"VIQ stand-in utility data.", "The installer copies this file; nothing reads it."});
  WriteText(dir / "VIQ.HLP",
            {"VIQ stand-in help file.",
             "The real help text of the file manager is not part of this system."});
  WriteText(dir / "WHATS.NEW", {"VIQ stand-in release notes: nothing new in this stand-in."});
  WriteText(dir / "ORDER.FRM", {"VIQ stand-in order form.", "There is nothing to order."});

  if (options.verbose) {
    std::printf("wrote a stand-in distribution into %s\n", dir.c_str());
    std::printf("  VIQ.COM: settings bytes 0x%02x 0x%02x\n", options.display_flags,
                options.behaviour_flags);
    std::printf("  VIQ.PRG: \"~~\" at %zu, extension table \"%s\", delay %u\n", kPairAt,
                options.table.c_str(), static_cast<unsigned>(options.delay_ms));
    std::printf("  VIQCFG.PRG: copy of %s\n", viqcfg.c_str());
  }
  return 0;
}
