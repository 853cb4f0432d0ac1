// viq-mkdist writes the stand-in distribution byte for byte as the programs expect it:
// the settings bytes and the loader path field of VIQ.COM, and in VIQ.PRG the "~~" pair,
// the extension table, the install-directory field and the delay marker, with no stray
// marker pair that the programs' searches could find instead.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/host_places.h"
#include "tests/scenarios/scenario.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kSearchStart = 124000;
constexpr size_t kInstallWindow = 10000;  // the longer of the two programs' windows

struct Result {
  int exit_code = -1;
  std::string output;  // standard output and standard error together
};

using scenario::ReadBytes;

// The words of a command line, split at blanks.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  for (char c : line) {
    if (c == ' ') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

class MkdistTest : public ::testing::Test {
 protected:
  // Runs viq-mkdist with `arguments`, each passed as it is.
  Result Mkdist(const std::vector<std::string>& arguments) {
    const scenario::Result run = scenario::Run("viq-mkdist", arguments, {}, root_.path());
    return {run.exit_code, run.out + run.err};
  }

  scenario::TempDir root_;
};

// The index of the first "~~" pair from `from`, as the programs' search finds it.
std::optional<size_t> FirstPair(const std::vector<uint8_t>& bytes, size_t from, size_t end,
                                uint8_t c) {
  for (size_t i = from; i + 1 < end; ++i) {
    if (bytes[i] == c && bytes[i + 1] == c) return i;
  }
  return std::nullopt;
}

struct LayoutCase {
  std::vector<std::string> options;
  uint8_t display_flags;
  uint8_t behaviour_flags;
  std::string table;
  uint8_t delay;
};

TEST_F(MkdistTest, WritesEveryPatchPlaceAndNoStrayMarkerPair) {
  const std::vector<LayoutCase> cases = {
      {{}, 0x21, 0x00, "ARJZIP", 10},
      {Words("--display-flags 0x3D --behaviour-flags 3 --table ARJZIPLZHPAKZOOARC --delay 255"),
       0x3D, 0x03, "ARJZIPLZHPAKZOOARC", 255},
      {{"--display-flags", "0", "--behaviour-flags", "0xff", "--table", "", "--delay", "0"},
       0x00,
       0xFF,
       "",
       0},
      // A full table gets no padding; a delay of 38 is itself an '&'.
      {{"--table", std::string(60, 'A'), "--delay", "38"}, 0x21, 0x00, std::string(60, 'A'), 38},
  };
  for (const LayoutCase& c : cases) {
    std::string shown;
    for (const std::string& option : c.options) shown += " \"" + option + "\"";
    SCOPED_TRACE("options:" + shown);
    const fs::path dir = root_.path() / "dist";
    fs::remove_all(dir);
    std::vector<std::string> arguments = {dir.string()};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const Result result = Mkdist(arguments);
    ASSERT_EQ(result.exit_code, 0)
        << "expected exit code 0, got " << result.exit_code << ": " << result.output;
    EXPECT_EQ(result.output, "") << "expected no output on success, got: " << result.output;

    const std::vector<uint8_t> com = ReadBytes(dir / "VIQ.COM");
    ASSERT_GE(com.size(), 223u) << "expected VIQ.COM of at least 223 bytes, got " << com.size();
    EXPECT_EQ(com[3], c.display_flags)
        << "expected display flags " << int{c.display_flags} << ", got " << int{com[3]};
    EXPECT_EQ(com[4], c.behaviour_flags)
        << "expected behaviour flags " << int{c.behaviour_flags} << ", got " << int{com[4]};
    for (size_t i = 174; i < 174 + 49; ++i) {
      EXPECT_EQ(com[i], 0) << "expected a zeroed loader path field, got " << int{com[i]}
                           << " at offset " << i;
    }

    const std::vector<uint8_t> prg = ReadBytes(dir / "VIQ.PRG");
    ASSERT_GT(prg.size(), kSearchStart + kInstallWindow)
        << "expected VIQ.PRG to cover both search windows, got " << prg.size() << " bytes";
    const size_t window_end = kSearchStart + kInstallWindow;
    const std::optional<size_t> tilde = FirstPair(prg, kSearchStart, window_end, '~');
    ASSERT_TRUE(tilde.has_value()) << "expected a \"~~\" pair from byte 124000, got none";
    ASSERT_LT(*tilde + 2 + 106, kSearchStart + 4000)
        << "expected the slots within VIQCFG's 4000-byte window, pair at " << *tilde;
    const size_t marker = *tilde + 2;

    std::string expected_table = c.table;
    expected_table.resize(60, '~');
    const std::string table(prg.begin() + marker, prg.begin() + marker + 60);
    EXPECT_EQ(table, expected_table)
        << "expected table \"" << expected_table << "\", got \"" << table << "\"";
    const std::string directory(prg.begin() + marker + 64, prg.begin() + marker + 106);
    EXPECT_EQ(directory, std::string(42, '%'))
        << "expected an install-directory field of 42 '%', got \"" << directory << "\"";

    const std::optional<size_t> amp = FirstPair(prg, *tilde, window_end, '&');
    ASSERT_TRUE(amp.has_value()) << "expected a \"&&\" pair after the \"~~\" pair, got none";
    ASSERT_GE(*amp, marker + 106) << "expected the delay marker after the install field, got "
                                  << *amp;
    ASSERT_LT(*amp + 5, kSearchStart + 4000)
        << "expected the delay within VIQCFG's window, got " << *amp + 5;
    EXPECT_EQ(prg[*amp - 1], 5) << "expected the marker's length byte 5, got "
                                << int{prg[*amp - 1]};
    EXPECT_EQ(std::string(prg.begin() + *amp, prg.begin() + *amp + 5), "&&&&&")
        << "expected the delay marker \"&&&&&\"";
    EXPECT_EQ(prg[*amp + 5], c.delay)
        << "expected delay " << int{c.delay} << ", got " << int{prg[*amp + 5]};

    // Outside the pair with its table, and the delay marker with its byte, the window
    // holds no '~' or '&' pair that a search could take for a marker.
    for (size_t i = kSearchStart; i + 1 < window_end; ++i) {
      const bool in_table = i >= *tilde && i + 1 < marker + 60;
      const bool in_delay = i >= *amp && i + 1 <= *amp + 5;
      if (prg[i] == '~' && prg[i + 1] == '~') {
        EXPECT_TRUE(in_table) << "expected no other \"~~\", got one at " << i;
      }
      if (prg[i] == '&' && prg[i + 1] == '&') {
        EXPECT_TRUE(in_delay) << "expected no other \"&&\", got one at " << i;
      }
    }

    EXPECT_EQ(ReadBytes(dir / "VIQCFG.PRG"),
              ReadBytes(fs::path(VIQ_BIN_DIR) / platform::host::ProgramFileName("VIQCFG")))
        << "expected VIQCFG.PRG to be a copy of the built VIQCFG";
    for (const char* name : {"VIQ_UTIL.DAT", "VIQ.HLP", "WHATS.NEW", "ORDER.FRM"}) {
      const std::vector<uint8_t> text = ReadBytes(dir / name);
      EXPECT_FALSE(text.empty()) << "expected a short text in " << name << ", got nothing";
      EXPECT_LT(text.size(), 1000u)
          << "expected a short text in " << name << ", got " << text.size() << " bytes";
    }
  }
}

TEST_F(MkdistTest, RefusesWrongUseWithExitCodeTwo) {
  const std::string dir = (root_.path() / "dist").string();
  const std::vector<std::vector<std::string>> wrong = {
      {},                       // no directory
      {dir, "--delay", "256"},  // more than a byte
      {dir, "--display-flags", "-1"},
      {dir, "--behaviour-flags", "x"},
      {dir, "--delay"},            // option without its value
      {dir, "--table", "ARJZI"},   // not whole extensions
      {dir, "--table", "ARJ~~~"},  // would be taken for the marker
      {dir, "--table", "A&&"},
      {dir, "--table", std::string(63, 'A')},  // more than 20 extensions
      {dir, "--colour", "3"},
      {dir, dir + "2"},  // two directories
  };
  for (const std::vector<std::string>& arguments : wrong) {
    std::string shown;
    for (const std::string& argument : arguments) shown += " " + argument;
    const Result result = Mkdist(arguments);
    EXPECT_EQ(result.exit_code, 2)
        << "arguments:" << shown << "; expected exit code 2, got " << result.exit_code;
    EXPECT_FALSE(result.output.empty())
        << "arguments:" << shown << "; expected a usage message, got none";
  }
  EXPECT_FALSE(fs::exists(root_.path() / "dist" / "VIQ.PRG"))
      << "expected no distribution written after wrong use";
}

}  // namespace
