#include "tools/stand_in_distribution.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace stand_in {

namespace fs = std::filesystem;

namespace {

constexpr size_t kComSize = 256;
constexpr size_t kPrgSize = 140000;
// The delay marker: some bytes after the install-directory field, as a constant of
// the program's data would lie.
constexpr size_t kDelayMarkerGap = 12;

void Put(std::vector<uint8_t>& image, size_t at, const std::string& text) {
  std::copy(text.begin(), text.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// DOS text: lines end in CR LF.
void WriteText(const fs::path& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace

std::string TableProblem(const std::string& table) {
  if (table.size() > product::kExtensionTableSize || table.size() % 3 != 0) {
    return "--table needs three-character extensions, at most 20, got \"" + table + "\"";
  }
  for (char c : table) {
    // '~' and '&' would be taken for the markers; '%' is the install field's filler.
    if (static_cast<unsigned char>(c) <= ' ' || c == '~' || c == '&' || c == '%' ||
        static_cast<unsigned char>(c) >= 0x7F) {
      return "--table may hold only printable characters other than ~ & %, got \"" + table + "\"";
    }
  }
  return "";
}

std::vector<uint8_t> ComImage(const DistributionOptions& options) {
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

std::vector<uint8_t> PrgImage(const DistributionOptions& options) {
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

void WriteDistribution(const fs::path& dir, const DistributionOptions& options,
                       const fs::path& viqcfg) {
  std::error_code error;
  fs::create_directories(dir, error);
  if (error) throw std::runtime_error("cannot make " + dir.string() + ": " + error.message());
  WriteFile(dir / "VIQ.COM", ComImage(options));
  WriteFile(dir / "VIQ.PRG", PrgImage(options));
  fs::copy_file(viqcfg, dir / "VIQCFG.PRG", fs::copy_options::overwrite_existing, error);
  if (error) throw std::runtime_error("cannot copy " + viqcfg.string() + ": " + error.message());
  WriteText(dir / "VIQ_UTIL.DAT",
            {"VIQ stand-in utility data.", "The installer copies this file; nothing reads it."});
  WriteText(dir / "VIQ.HLP",
            {"VIQ stand-in help file.",
             "The real help text of the file manager is not part of this system."});
  WriteText(dir / "WHATS.NEW", {"VIQ stand-in release notes: nothing new in this stand-in."});
  WriteText(dir / "ORDER.FRM", {"VIQ stand-in order form.", "There is nothing to order."});
}

}  // namespace stand_in
