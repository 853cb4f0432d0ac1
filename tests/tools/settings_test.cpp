// The settings the file manager takes from VIQ.COM and VIQ.PRG, and the refusals for
// files it could not start on; the words are the main menu's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/main_menu.h"
#include "config/program_state.h"
#include "tests/tools/reader_fixture.h"
#include "tools/file_manager_reader.h"
#include "tools/loader_report.h"

namespace reader_test {
namespace {

using product_test::kProgramDir;

TEST_F(ReaderTest, SettingsComeFromTheirPlaces) {
  // A directory with a '%' of its own keeps it: only the padding goes.
  Put("VIQ.COM", Com(0x3D, 0x03, "C:\\100%\\VIQ.PRG"));
  // The length 3886 comes from the layout `Prg` writes: 3886 bytes, the pair's 2, the table's 60,
  // the gap's 4, the directory's 42, then \x05 and five ampersands make 4000. One byte more and
  // the marker would no longer fit in the searched stretch.
  Put("VIQ.PRG", Prg("ARJC  LH ", "C:\\100%\\", 255, 3886));
  const file_manager::Settings settings = file_manager::ReadSettings(kProgramDir);
  // Stops here on a refusal, so that the log shows its words and not a mismatch for each field
  // below.
  ASSERT_EQ(settings.refusal, "");
  EXPECT_EQ(settings.display_flags, 0x3D);
  EXPECT_EQ(settings.behaviour_flags, 0x03);
  EXPECT_EQ(settings.loader_path, "C:\\100%\\VIQ.PRG");
  // The slot holds these 8 characters and 34 '%' of padding. The closing backslash parts the two,
  // so stripping from the right ends there and the '%' after 100 stays.
  EXPECT_EQ(settings.install_directory, "C:\\100%\\");
  // Nine bytes cut in threes, up to the first '~' of the filling. The blanks stay in the list; the
  // text below shows the entries without them.
  EXPECT_EQ(settings.extensions, (std::vector<std::string>{"ARJ", "C  ", "LH "}));
  // The delay marker ends the 4000 bytes searched: its delay byte, the first byte past
  // them, is still read.
  EXPECT_EQ(settings.marker_position, 124000u + 3886 + 2);
  // The byte right after the last ampersand, 114 bytes past the start of the pair.
  EXPECT_EQ(settings.delay_position, 124000u + 4000);
  EXPECT_EQ(settings.delay_ms, 255);
  EXPECT_EQ(file_manager::SettingsText(settings),
            "settings bytes: 0x3d 0x03\n"
            "columns: 1 column\n"
            "date format: European\n"
            "date-time window: Yes\n"
            "sort order: Not sorted\n"
            "mouse jumps: Yes\n"
            "exploding windows: Yes\n"
            "delay: 255 ms a step\n"
            "install directory: C:\\100%\\\n"
            "loader path: C:\\100%\\VIQ.PRG\n"
            "extension table: ARJ C LH\n");
}

TEST_F(ReaderTest, AFreshDistributionHasEmptySlotsAndAFullTableNoEnd) {
  Put("VIQ.COM", Com(0x21, 0x00));
  std::string table;
  // Counting from 10 keeps every number at two digits, so each entry is exactly three bytes and
  // twenty of them fill the 60-byte slot. No '~' is left to end the table, and "gap!" follows
  // directly.
  for (int i = 0; i < 20; ++i) table += "E" + std::to_string(10 + i);
  Put("VIQ.PRG", Prg(table, "", 10));
  const file_manager::Settings settings = file_manager::ReadSettings(kProgramDir);
  ASSERT_EQ(settings.refusal, "");
  EXPECT_EQ(settings.loader_path, "");
  // All 42 bytes of the slot are '%' here, so stripping the padding leaves nothing.
  EXPECT_EQ(settings.install_directory, "");
  ASSERT_EQ(settings.extensions.size(), 20u) << "the table reads nothing past its 60 bytes";
  EXPECT_EQ(settings.extensions.back(), "E29");
}

TEST_F(ReaderTest, DamagedOrMissingFilesAreRefusedInOneLine) {
  const std::string com = Com(0x21, 0x00), prg = Prg("ARJ", "C:\\VIQ\\", 10);
  std::string no_ampersands = prg;
  // Breaks up the run of five without changing the length: no two ampersands stand side by side
  // any more, and all other bytes keep their places.
  no_ampersands.replace(no_ampersands.find("&&"), 5, "&.&.&");
  struct Case {
    const char* name;
    std::string com, prg;  // "-": the file is missing
    std::string fault;
    std::string refusal;
  };
  // Most rows sit close to a limit. The loader path fills bytes 174 to 222, so VIQ.COM needs 223
  // bytes and 222 is one short. Four thousand bytes put in front move the pair from offset 37 to
  // 4037, outside the window. A cut 80 bytes after the pair leaves the table, the gap and 16 bytes
  // of the directory; the "&&" added there lets the marker be found, but too early.
  const std::vector<Case> cases = {
      {"no VIQ.COM", "-", prg, "", "C:\\VIQ\\VIQ.COM: file not found"},
      {"no VIQ.PRG", com, "-", "", "C:\\VIQ\\VIQ.PRG: file not found"},
      {"short VIQ.COM", com.substr(0, 222), prg, "",
       "C:\\VIQ\\VIQ.COM is damaged: 222 bytes, too short to hold the settings bytes and the "
       "loader path"},
      {"no pair", com, std::string(130000, 'p'), "",
       "C:\\VIQ\\VIQ.PRG is damaged: no \"~~\" pair within 4000 bytes from byte 124000"},
      {"short VIQ.PRG", com, prg.substr(0, 120000), "",
       "C:\\VIQ\\VIQ.PRG is damaged: no \"~~\" pair within 4000 bytes from byte 124000"},
      {"pair past the window", com, std::string(4000, 'p') + prg, "",
       "C:\\VIQ\\VIQ.PRG is damaged: no \"~~\" pair within 4000 bytes from byte 124000"},
      {"no delay marker", com, no_ampersands, "",
       "C:\\VIQ\\VIQ.PRG is damaged: no \"&&\" delay marker after its \"~~\" pair"},
      {"ends in the slots", com, prg.substr(0, 124000 + 37 + 2 + 80) + "&&", "",
       "C:\\VIQ\\VIQ.PRG is damaged: it ends inside the extension table or the "
       "install-directory slot"},
      {"ends before the delay byte", com, prg.substr(0, prg.find("&&&&&") + 5), "",
       "C:\\VIQ\\VIQ.PRG is damaged: it ends before the delay byte"},
      {"a read fails", com, prg, "read:1", "C:\\VIQ\\VIQ.COM: read error"},
      {"VIQ.PRG cannot be opened", com, prg, "open:2:5", "C:\\VIQ\\VIQ.PRG: access denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files go first: a row with "-" would otherwise find the one an earlier row wrote.
    std::filesystem::remove(HostPath("VIQ.COM"));
    std::filesystem::remove(HostPath("VIQ.PRG"));
    if (c.com != "-") Put("VIQ.COM", c.com);
    if (c.prg != "-") Put("VIQ.PRG", c.prg);
    // Set only once the files are in place, and cleared after the read so that it can't reach the
    // next row.
    InjectFault(c.fault);
    EXPECT_EQ(file_manager::ReadSettings(kProgramDir).refusal, c.refusal);
    ClearFault();
  }
}

// The words are the ones the main menu shows after "Current : " for every value of the
// two bytes, so that a user recognises them.
TEST(SettingWords, AreTheMainMenusWords) {
  using Setting = config::MenuSetting;
  // An int, since a uint8_t counter would wrap from 255 to 0 and never end the loop.
  for (int display = 0; display < 256; ++display) {
    // The four values of the low two bits, then the upper six bits set with the low two clear and
    // with both set: the upper bits must not change a word.
    for (int behaviour : {0x00, 0x01, 0x02, 0x03, 0xFC, 0xFF}) {
      // `CurrentLine` is given only the setting, so the two bytes reach it through the global
      // state, while `WordsFor` takes them as arguments. Both must be set before any line is
      // compared.
      config::program.DisplayFlags = static_cast<uint8_t>(display);
      config::program.BehaviourFlags = static_cast<uint8_t>(behaviour);
      const file_manager::SettingWords words =
          file_manager::WordsFor(static_cast<uint8_t>(display), static_cast<uint8_t>(behaviour));
      SCOPED_TRACE(std::to_string(display) + " " + std::to_string(behaviour));
      EXPECT_EQ("Current : " + words.columns, config::CurrentLine(Setting::Columns));
      EXPECT_EQ("Current : " + words.date_format, config::CurrentLine(Setting::DateFormat));
      EXPECT_EQ("Current : " + words.date_time_window,
                config::CurrentLine(Setting::DateTimeWindow));
      // The menu puts "Sort by " before the order; `WordsFor` returns the order alone.
      EXPECT_EQ("Current : Sort by " + words.sort_order, config::CurrentLine(Setting::SortOrder));
      EXPECT_EQ("Current : " + words.mouse_jumps, config::CurrentLine(Setting::MouseJumps));
      EXPECT_EQ("Current : " + words.exploding_windows,
                config::CurrentLine(Setting::ExplodingWindows));
    }
  }
}

}  // namespace
}  // namespace reader_test
