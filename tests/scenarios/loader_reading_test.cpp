// viq-loader's reading commands as a user runs them: the plain-text facts, the one-line
// refusals with exit code 1, the same facts as JSON, and the command line's usage errors.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "scenario.h"

namespace {

namespace fs = std::filesystem;

// The lists written below hold these single bytes, while the expected output holds the words WAIT
// and FILE that the loader prints in their place.
const std::string W = "\xD0";  // WaitMarker
const std::string F = "\xD5";  // FileMarker

// Each test gets a new fixture, so a test may rewrite or delete a list without disturbing the next
// one. The temporary folder stands for drive C: and holds the installation in VIQ; the tests
// differ only in the arguments they pass and the lists they replace.
class LoaderReading : public ::testing::Test {
 protected:
  void SetUp() override {
    // The table is read three characters at a time: ARJ becomes entry 1 and PAK entry 2, the
    // numbers the reports quote.
    scenario::MakeDistribution(Viq(), {"--table", "ARJPAK"});
    List("VIQ_VIEW.DAT", {"C:\\4DOS\\4DOS.COM /C LIST " + W,
                          "PCXc:\\utils\\display.exe " + F + " /a", "TXTc:\\ed.exe"});
    List("VIQ_ARCH.DAT", {"c:\\arc\\arj.exe x ARCH DEST", "c:\\arc\\arj.exe a ARCH !C:\\VIQ.DAT",
                          "", "c:\\arc\\pak.exe e ARCH", "c:\\arc\\pak.exe a ARCH FILE", ""});
  }

  fs::path Viq() const { return drive_.path() / "VIQ"; }

  // Ends every line with CR LF, the last included, so an empty string still counts as a line and
  // element n of the vector is line n + 1 of the file.
  void List(const std::string& name, const std::vector<std::string>& lines) const {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    scenario::WriteText(Viq() / name, text);
  }

  // Passes the arguments as they are, for tests that choose the directory themselves or leave it
  // out. The drive's folder is also the current directory, which is what lets a relative name such
  // as VIQ be found.
  scenario::Result Loader(const std::vector<std::string>& arguments) const {
    return scenario::Run("viq-loader", arguments, {{"VIQ_DRIVE_C", drive_.path().string()}},
                         drive_.path());
  }

  // Takes its arguments by value because it puts the installation's directory in front of them:
  // {"--json", "open", "README"} runs as DIR --json open README.
  scenario::Result Read(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), Viq().string());
    return Loader(arguments);
  }

  scenario::TempDir drive_;
};

TEST_F(LoaderReading, SaysOneFactALine) {
  struct Case {
    std::vector<std::string> arguments;
    std::string out;
  };
  // Names go in with small letters and are expected back in capitals. A command without FILE gets
  // the name appended, and WAIT is left out of the line that runs: LIST WAIT becomes LIST README.
  // The two create cases differ by their stored commands: ARJ's names a list file, so both names
  // are written there for one run, while PAK's holds FILE and runs once per name.
  const std::vector<Case> cases = {
      {{"settings"},
       "settings bytes: 0x21 0x00\ncolumns: 1 column\ndate format: American\n"
       "date-time window: No\nsort order: Name\nmouse jumps: No\nexploding windows: No\n"
       "delay: 10 ms a step\ninstall directory: none\nloader path: none\n"
       "extension table: ARJ PAK\n"},
      {{"open", "fish.pcx"},
       "file: FISH.PCX\nextension: PCX\ncommand from: line 2, the association of PCX\n"
       "stored command: c:\\utils\\display.exe FILE /a\n"
       "runs: c:\\utils\\display.exe FISH.PCX /a\nwaits for a button: no\n"},
      {{"open", "README"},
       "file: README\nextension: none\n"
       "command from: line 1, the default viewer (no line for names without extension)\n"
       "stored command: C:\\4DOS\\4DOS.COM /C LIST WAIT\n"
       "runs: C:\\4DOS\\4DOS.COM /C LIST README\n"
       "4DOS LIST: the LIST command of C:\\4DOS\\4DOS.COM\nwaits for a button: yes\n"},
      {{"extract", "old.pak", "c:\\out"},
       "archive: OLD.PAK\ndestination: C:\\OUT\nextension: PAK (entry 2 of the extension table)\n"
       "extract command: line 4: c:\\arc\\pak.exe e ARCH\nruns: c:\\arc\\pak.exe e OLD.PAK\n"
       "note: the command holds no DEST, so the destination is not passed\n"},
      {{"create", "new.arj", "a.txt", "b.txt"},
       "archive: NEW.ARJ\nextension: ARJ (entry 1 of the extension table)\n"
       "create command: line 2: c:\\arc\\arj.exe a ARCH !C:\\VIQ.DAT\n"
       "writes C:\\VIQ.DAT: A.TXT\nwrites C:\\VIQ.DAT: B.TXT\n"
       "runs: c:\\arc\\arj.exe a NEW.ARJ !C:\\VIQ.DAT\n"},
      {{"create", "new.pak", "a.txt", "b.txt"},
       "archive: NEW.PAK\nextension: PAK (entry 2 of the extension table)\n"
       "create command: line 5: c:\\arc\\pak.exe a ARCH FILE\n"
       "runs: c:\\arc\\pak.exe a NEW.PAK A.TXT\nruns: c:\\arc\\pak.exe a NEW.PAK B.TXT\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    const scenario::Result run = Read(c.arguments);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
  }
}

// The directory as VIQCFG takes it: a DOS name ('C:\VIQ\', also without its backslash, in
// small letters, or relative to the current directory) reads what its host folder reads.
TEST_F(LoaderReading, ADosNameOfTheDirectoryReadsAsItsHostFolder) {
  const scenario::Result host = Read({"settings"});
  // Stops here if the reference run fails; otherwise four equally failed runs with empty output
  // would count as equal.
  ASSERT_EQ(host.exit_code, 0) << host.err;
  for (const char* name : {"C:\\VIQ\\", "C:\\VIQ", "c:\\viq\\", "VIQ"}) {
    SCOPED_TRACE(name);
    const scenario::Result run = Loader({name, "settings"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, host.out);
  }
  const scenario::Result none = Loader({"C:\\NONE\\", "settings"});
  EXPECT_EQ(none.exit_code, 1);
  EXPECT_EQ(none.err,
            "viq-loader: C:\\NONE\\ is no directory: neither a DOS directory on the drives "
            "(viq-loader --drives shows them) nor a host folder\n");
}

TEST_F(LoaderReading, JsonGivesTheSameFacts) {
  // The option stands before the command here and after it in the settings run below; both places
  // must work.
  const scenario::Result run = Read({"--json", "open", "README"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const nlohmann::json answer = nlohmann::json::parse(run.out);
  EXPECT_EQ(answer["file"], "README");
  EXPECT_EQ(answer["line"], 1);
  EXPECT_EQ(answer["default_viewer"], true);
  EXPECT_EQ(answer["stored_command"], "C:\\4DOS\\4DOS.COM /C LIST WAIT");
  EXPECT_EQ(answer["command_line"], "C:\\4DOS\\4DOS.COM /C LIST README");
  EXPECT_EQ(answer["waits"], true);
  EXPECT_EQ(answer["four_dos"], "C:\\4DOS\\4DOS.COM");

  const nlohmann::json settings = nlohmann::json::parse(Read({"settings", "--json"}).out);
  EXPECT_EQ(settings["display_flags"], 0x21);
  EXPECT_EQ(settings["columns"], "1 column");
  EXPECT_EQ(settings["delay_ms"], 10);
  // The parentheses keep the preprocessor from splitting the macro's argument at the comma inside
  // the braces.
  EXPECT_EQ(settings["extension_table"], (std::vector<std::string>{"ARJ", "PAK"}));
}

// Bytes of the lists that are no printable ASCII reach the terminal as the characters the
// screen shows for them, never as control codes.
TEST_F(LoaderReading, ListBytesReachTheTerminalAsCharacters) {
  List("VIQ_VIEW.DAT", {"v.exe", "PCXp.exe \x1B[2J\x07 \x82t\xE9"});
  const scenario::Result text = Read({"open", "A.PCX"});
  EXPECT_EQ(text.exit_code, 0) << text.err;
  // The expected bytes are UTF-8 for the code page 437 characters: 0x1B gives a left arrow, 0x07 a
  // bullet, 0x82 an e with acute and 0xE9 a capital theta.
  EXPECT_NE(text.out.find("runs: p.exe \xE2\x86\x90[2J\xE2\x80\xA2 \xC3\xA9t\xCE\x98 A.PCX\n"),
            std::string::npos)
      << text.out;
  const scenario::Result json = Read({"--json", "open", "A.PCX"});
  EXPECT_EQ(nlohmann::json::parse(json.out)["command_line"],
            "p.exe \xE2\x86\x90[2J\xE2\x80\xA2 \xC3\xA9t\xCE\x98 A.PCX");
}

TEST_F(LoaderReading, RefusalsAreOneLineAndExitCodeOne) {
  // Only the open case needs this list; extract and create must still give their own refusal,
  // taken from the extension table.
  fs::remove(Viq() / "VIQ_VIEW.DAT");
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"open", "A.PCX"}, "viq-loader: C:\\VIQ\\VIQ_VIEW.DAT: file not found\n"},
      {{"extract", "A.TXT", "C:\\"},
       "viq-loader: A.TXT: not an archive (extension TXT is not in the extension table)\n"},
      {{"create", "A", "B"},
       "viq-loader: A: not an archive (a name without extension is not in the extension "
       "table)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    const scenario::Result run = Read(c.arguments);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
    std::vector<std::string> with_json = c.arguments;
    with_json.insert(with_json.begin(), "--json");
    const scenario::Result json = Read(with_json);
    EXPECT_EQ(json.exit_code, 1);
    // With --json the refusal moves to standard output, without the program's name and the line
    // end. The prefix "viq-loader: " has 12 characters and the newline is one more, hence size -
    // 13: a 50-character line leaves 37.
    EXPECT_EQ(nlohmann::json::parse(json.out)["error"], c.err.substr(12, c.err.size() - 13));
  }
  // A host folder in small letters has its DOS name in capitals, as DOS and VIQCFG show it.
  fs::create_directories(drive_.path() / "tmp" / "nc1");
  // The folder exists but is empty, so the refusal concerns the list and not the directory. Loader
  // is called directly because Read would put the installation's directory first.
  const scenario::Result small = Loader({(drive_.path() / "tmp" / "nc1").string(), "open", "A"});
  EXPECT_EQ(small.err, "viq-loader: C:\\TMP\\NC1\\VIQ_VIEW.DAT: file not found\n");
  // A directory that no drive reaches is read as a drive of its own, and named as it was
  // typed, never by the letter made up for it.
  const scenario::TempDir elsewhere;
  // This folder lies outside the one mapped as C:, and settings stops at the first file it misses,
  // VIQ.COM.
  const scenario::Result own = Loader({elsewhere.path().string(), "settings"});
  EXPECT_EQ(own.exit_code, 1);
  EXPECT_EQ(own.err,
            "viq-loader: " + scenario::Utf8(elsewhere.path() / "VIQ.COM") + ": file not found\n");
}

TEST_F(LoaderReading, WrongCommandLinesGetTheUsage) {
  // Within 79 columns, the second line under the synopsis.
  const std::string usage =
      "usage: viq-loader [--json] {--drives | DIR [settings | open NAME | extract\n"
      "                  ARCHIVE DEST | create ARCHIVE NAME... | check]}\n";
  // Each problem is the first line of the message; the usage and the hint after it are the same
  // for all cases. A directory alone is a valid command line, but --json needs a command whose
  // answer it can shape.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{}, "viq-loader: no directory given\n"},
      {{Viq().string(), "list"},
       "viq-loader: unknown command list (settings, open, extract, create or check)\n"},
      {{Viq().string(), "open"}, "viq-loader: open takes one NAME\n"},
      {{Viq().string(), "settings", "x"}, "viq-loader: settings takes no further argument\n"},
      {{Viq().string(), "extract", "A.ARJ"}, "viq-loader: extract takes ARCHIVE and DEST\n"},
      {{Viq().string(), "create", "A.ARJ"},
       "viq-loader: create takes ARCHIVE and at least one NAME\n"},
      {{"--json", Viq().string()},
       "viq-loader: --json goes with settings, open, extract, create or check\n"},
  };
  for (const auto& [arguments, problem] : cases) {
    SCOPED_TRACE(problem);
    const scenario::Result run = Loader(arguments);
    // Exit code 2 marks a wrong command line, apart from the 1 of a well-formed request that is
    // refused.
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err, problem + usage + "(viq-loader --help tells more)\n");
  }
  const scenario::Result unknown = Loader({"--verbose", Viq().string()});
  EXPECT_EQ(unknown.exit_code, 2);
  // The message is 37 characters long with its newline, so only the first line is compared; a
  // changed text needs a new length.
  EXPECT_EQ(unknown.err.substr(0, 37), "viq-loader: unknown option --verbose\n");

  const scenario::Result help = Loader({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  // Help is an answer and not an error: the same usage text opens standard output, with exit code
  // 0.
  EXPECT_EQ(help.out.substr(0, usage.size()), usage);
  EXPECT_NE(help.out.find("--json"), std::string::npos);
  const scenario::Result version = Loader({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_TRUE(version.out.starts_with("viq-loader ")) << version.out;
}

}  // namespace
