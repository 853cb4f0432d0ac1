// Every file operation of each user flow made to fail once: VIQCFG's "Quit and Save", its
// association and archiver edits, and a whole installation. Each failure must end the run
// with the run-time error report carrying the failing operation's DOS number, or be
// reported or ignored where the installer does so, and no list file or patched program
// file may be left holding anything but its content before or after the run in full.
#include "fault_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <tuple>

#include "scenario.h"
#include "tests/support/file_facts.h"

namespace {

namespace fs = std::filesystem;
using fault_sweep::Flow;
using fault_sweep::Kind;
using fault_sweep::Outcome;

const std::string kMenuQuitAndSave = "click 175 435\n";
const std::string kMenuQuitWithoutSave = "click 375 435\n";

std::string Dos(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// --- VIQCFG ---

// The file manager's directory C:\VIQ\ with a stand-in VIQ.COM and VIQ.PRG, the two lists
// and the programs that the flows name.
void PrepareConfig(const fs::path& drive, const std::vector<std::string>& mkdist_options,
                   const std::string& view, const std::string& arch) {
  scenario::MakeDistribution(drive / "VIQ", mkdist_options);
  for (const char* name : {"VIQCFG.PRG", "VIQ_UTIL.DAT", "VIQ.HLP", "WHATS.NEW", "ORDER.FRM"}) {
    fs::remove(drive / "VIQ" / name);
  }
  scenario::WriteText(drive / "VIQ" / "VIQ_VIEW.DAT", view);
  scenario::WriteText(drive / "VIQ" / "VIQ_ARCH.DAT", arch);
  for (const char* dir : {"UTILS", "ARCERS"}) fs::create_directories(drive / dir);
  for (const char* file : {"UTILS/DISPLAY.EXE", "ARCERS/ARJ.EXE", "ARCERS/PKZIP.EXE"}) {
    scenario::WriteText(drive / file, "x");
  }
}

const std::vector<fault_sweep::Watched> kConfigFiles = {
    {"VIQ/VIQ.COM", Kind::Patched, ""},
    {"VIQ/VIQ.PRG", Kind::Patched, ""},
    {"VIQ/VIQ_VIEW.DAT", Kind::List, ""},
    {"VIQ/VIQ_ARCH.DAT", Kind::List, ""},
};

// VIQCFG on C:\VIQ\, headless, driven by `script`; through the stand-in loader when
// `loader` is set, so that "Quit and Save" also checks and changes the loader's memory.
scenario::Result RunConfig(const fs::path& drive, const std::string& fault,
                           const std::string& script, bool loader) {
  scenario::WriteText(drive / "script.txt", script);
  std::map<std::string, std::string> env = {{"VIQ_DRIVE_C", drive.string()},
                                            {"VIQ_VIDEO", "headless"},
                                            {"VIQ_SCRIPT", (drive / "script.txt").string()}};
  if (!fault.empty()) env["VIQ_FAULT"] = fault;
  if (loader) return scenario::Run("viq-loader", {(drive / "VIQ").string()}, env, drive);
  return scenario::Run("VIQCFG", {"C:\\VIQ\\"}, env, drive);
}

const std::string kViewer = "C:\\VIEW.EXE";
const std::vector<std::string> kAssociations = {
    kViewer, "ARJc:\\arcers\\arj.exe x \xD5", "ZIPc:\\arcers\\pkzip.exe -v \xD0",
    "LZHc:\\arcers\\lha.exe l", "PCXc:\\utils\\display.exe"};
const std::vector<std::string> kArchivers = {
    "c:\\arcers\\arj.exe x ARCH DEST",    "c:\\arcers\\arj.exe a ARCH !C:\\VIQ.DAT",   "",
    "c:\\arcers\\pkzip.exe -x ARCH DEST", "c:\\arcers\\pkzip.exe a ARCH @C:\\VIQ.DAT", ""};

// An association editor visit from the main menu's row 1 (its notice takes one click),
// back to the menu and out without saving.
std::string AssociationVisit(const std::string& actions) {
  return "click 65 95\nclick 320 300\n" + actions + "click 540 40\n" + kMenuQuitWithoutSave;
}

// An archiver editor visit from row 5, back to the menu and out without saving.
std::string ArchiverVisit(const std::string& actions) {
  return "click 65 255\n" + actions + "click 440 357\n" + kMenuQuitWithoutSave;
}

Flow ConfigFlow(const std::string& name, const std::string& script, bool loader = false,
                std::vector<std::string> mkdist_options = {"--table", "ARJZIP"}) {
  Flow flow;
  flow.name = name;
  flow.prepare = [mkdist_options](const fs::path& drive) {
    PrepareConfig(drive, mkdist_options, Dos(kAssociations), Dos(kArchivers));
  };
  flow.run = [script, loader](const fs::path& drive, const std::string& fault) {
    return RunConfig(drive, fault, script, loader);
  };
  flow.watched = kConfigFiles;
  return flow;
}

// --- install ---

constexpr int64_t kDistributionTime = 991396800;  // 2001-06-01, an even second

const std::vector<std::string> kArchiverPrograms = {"arj.exe", "pkunzip.exe", "lha.exe",
                                                    "pak.exe", "pkunpak.exe", "zoo.exe"};

// VIQ_ARCH.DAT after the installation: every command under the archive directory as typed.
const std::vector<std::string> kInstalledArchivers = {
    "c:\\arc\\arj.exe x -v ARCH DEST",
    "c:\\arc\\arj.exe a /r /e1 /jf ARCH !C:\\VIQ.DAT",
    "",
    "c:\\arc\\pkunzip.exe -d ARCH DEST",
    "c:\\arc\\pkzip.exe -r -P ARCH @C:\\VIQ.DAT",
    "",
    "c:\\arc\\lha.exe x ARCH DEST",
    "c:\\arc\\lha.exe a /r1 ARCH @C:\\VIQ.DAT",
    "",
    "c:\\arc\\pak.exe e ARCH DEST",
    "c:\\arc\\pak.exe a ARCH FILE",
    "",
    "c:\\arc\\pkunpak.exe ARCH DEST",
    "c:\\arc\\pkpak.exe a ARCH @C:\\VIQ.DAT",
    "",
    "c:\\arc\\zoo.exe x ARCH",
    "c:\\arc\\zoo.exe ahP ARCH FILE",
    ""};

Flow InstallFlow() {
  Flow flow;
  flow.name = "whole installation";
  flow.installer = true;
  // The installer leaves the dates it cannot set, the closing of a source it has read, the
  // second change into the target and the closing of VIQ.COM after its slot unreported.
  flow.ignorable = {"setftime", "close", "chdir"};
  flow.prepare = [](const fs::path& drive) {
    scenario::MakeDistribution(drive / "DIST");
    // The copy of the configuration program is as large as the build makes it (twice as
    // large with sanitizers); a stand-in of four copy blocks, the last one short, takes
    // every path of the copy loop in a sweep of the same size on every build.
    std::string program(200000, '\0');
    for (size_t i = 0; i < program.size(); ++i) program[i] = static_cast<char>(i * 7 % 251);
    scenario::WriteText(drive / "DIST" / "VIQCFG.PRG", program);
    // A distribution date far from the day of the run, so that a date not set shows.
    test_support::SetModified(drive / "DIST" / "VIQ.COM", kDistributionTime);
    fs::create_directories(drive / "ARC");
    for (const std::string& program : kArchiverPrograms) {
      scenario::WriteText(drive / "ARC" / program, "program");
    }
    fs::create_directories(drive / "ED");
    scenario::WriteText(drive / "ED" / "Q.EXE", "editor");
  };
  flow.run = [](const fs::path& drive, const std::string& fault) {
    std::map<std::string, std::string> env = {{"VIQ_DRIVE_C", drive.string()}};
    if (!fault.empty()) env["VIQ_FAULT"] = fault;
    return scenario::Run("install", {}, env, drive / "DIST", "c:\\viq\nc:\\arc\nc:\\ed\\q.exe\n");
  };
  flow.watched = {
      {"VIQ/VIQ.COM", Kind::Patched, "DIST/VIQ.COM"},
      {"VIQ/VIQ.PRG", Kind::Patched, "DIST/VIQ.PRG"},
      {"VIQ/VIQ_VIEW.DAT", Kind::List, ""},
      {"VIQ/VIQ_ARCH.DAT", Kind::List, ""},
  };
  for (const char* copy : {"VIQCFG.PRG", "VIQ_UTIL.DAT", "VIQ.HLP", "WHATS.NEW", "ORDER.FRM"}) {
    flow.watched.push_back({std::string("VIQ/") + copy, Kind::Copy, ""});
  }
  flow.scratch = "VIQ/VIQ.TMP";
  return flow;
}

// --- The sweep ---

constexpr size_t kSearchStart = 124000;  // where the patch markers of VIQ.PRG are searched from

// A text that a fault-free run puts into a program file: at `at`, or right after the first
// `anchor` from `at` on.
struct Patch {
  std::string path;
  size_t at;
  std::string anchor;
  std::string text;
};

size_t PatchPlace(const std::vector<uint8_t>& bytes, const Patch& patch) {
  if (patch.anchor.empty()) return patch.at;
  auto found = std::search(bytes.begin() + static_cast<std::ptrdiff_t>(patch.at), bytes.end(),
                           patch.anchor.begin(), patch.anchor.end());
  return static_cast<size_t>(found - bytes.begin()) + patch.anchor.size();
}

struct FlowCase {
  Flow flow;
  // What the fault-free run must have changed, so that the sweep judges a flow that works:
  // the watched file and its whole expected content.
  std::vector<std::pair<std::string, std::string>> changed;
  std::string baseline_out;  // a text the fault-free run's output holds; empty: none asked
  // Where a program file is patched: what the fault-free run must have put there.
  std::vector<Patch> patched = {};
};

std::vector<uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

void SweepAndJudge(const FlowCase& c) {
  const fault_sweep::Sweep sweep = fault_sweep::RunSweep(c.flow);
  ASSERT_EQ(sweep.baseline.exit_code, 0) << "expected the fault-free run to end with 0, got "
                                         << sweep.baseline.exit_code << ": " << sweep.baseline.err;
  EXPECT_NE(sweep.baseline.out.find(c.baseline_out), std::string::npos)
      << "expected \"" << c.baseline_out << "\" in the output, got \"" << sweep.baseline.out
      << "\"";
  for (const auto& [path, content] : c.changed) {
    const auto& got = sweep.after.at(path).bytes;
    EXPECT_TRUE(got && *got == Bytes(content))
        << "expected the fault-free run to leave " << path << " as " << content.size()
        << " bytes, got " << (got ? std::to_string(got->size()) + " other bytes" : "none");
  }
  for (const Patch& patch : c.patched) {
    const auto& before = sweep.before.at(patch.path).bytes;
    const auto& got = sweep.after.at(patch.path).bytes;
    ASSERT_TRUE(got) << "expected " << patch.path << " after the run";
    auto text_at = [&](const std::vector<uint8_t>& bytes) {
      const size_t place = PatchPlace(bytes, patch);
      if (place + patch.text.size() > bytes.size()) return std::string("(beyond the end)");
      return std::string(bytes.begin() + place, bytes.begin() + place + patch.text.size());
    };
    EXPECT_EQ(text_at(*got), patch.text) << "expected the fault-free run to patch " << patch.path;
    if (before) {
      EXPECT_NE(text_at(*before), patch.text)
          << "expected " << patch.path << " to hold something else before the run";
    }
  }
  EXPECT_FALSE(sweep.after.at(c.flow.scratch).bytes) << "expected no VIQ.TMP after the run";
  std::cout << "[ sweep    ] " << c.flow.name << ": calls " << fault_sweep::CallSummary(sweep)
            << "; " << fault_sweep::OutcomeSummary(sweep) << "\n";
  for (const fault_sweep::Case& one : sweep.cases) {
    EXPECT_NE(one.outcome, Outcome::Wrong)
        << c.flow.name << ", VIQ_FAULT=" << one.op << ":" << one.k << ": " << one.why;
  }
}

// One column (DisplayFlags 0x01 to 0x21), exploding windows with the delay 20 accepted
// (BehaviourFlags 0x00 to 0x02, delay 10 to 20), and "Quit and Save" writes both settings
// bytes and the delay; run through the loader, whose memory gets the two bytes too.
FlowCase QuitAndSaveWithDelay() {
  FlowCase c{
      ConfigFlow(
          "Quit and Save with a new delay",
          "click 65 135\nclick 100 170\n"
          "click 65 375\nclick 230 320\ntype 20\nkey enter\nclick 540 250\n" +
              kMenuQuitAndSave,
          /*loader=*/true,
          {"--table", "ARJZIP", "--display-flags", "1", "--behaviour-flags", "0", "--delay", "10"}),
      {},
      "settings bytes in memory: 0x21 0x02\n",
      {{"VIQ/VIQ.COM", 3, "", "\x21\x02"}, {"VIQ/VIQ.PRG", kSearchStart, "\x05&&&&&", "\x14"}}};
  // The check of the loader's memory reads VIQ.COM again; when that read fails the loader's
  // memory is left alone (the file is still written).
  c.flow.ignorable = {"open", "read", "seek", "close"};
  c.flow.ignored_output = {"settings bytes in memory: 0x01 0x00\n"};
  return c;
}

FlowCase AddAssociation() {
  std::vector<std::string> lines = kAssociations;
  lines.push_back("PCXc:\\utils\\display.exe \xD5 /a");
  return {ConfigFlow("add an association",
                     AssociationVisit("click 100 40\ntype pcx\nkey enter\n"
                                      "type c:\\utils\\display.exe FILE /a\nkey enter\n")),
          {{"VIQ/VIQ_VIEW.DAT", Dos(lines)}},
          ""};
}

FlowCase DeleteAssociation() {
  std::vector<std::string> lines = kAssociations;
  lines.erase(lines.begin() + 2);  // line 3, the third row of the first page
  return {ConfigFlow("delete an association", AssociationVisit("click 300 40\nclick 45 116\n")),
          {{"VIQ/VIQ_VIEW.DAT", Dos(lines)}},
          ""};
}

FlowCase ChangeDefaultViewer() {
  std::vector<std::string> lines = kAssociations;
  lines[0] = "c:\\utils\\display.exe \xD5 /a";
  // Delete on the first row asks Delete or Change; Change shows the 4DOS hint first.
  return {ConfigFlow("change the default viewer",
                     AssociationVisit("click 300 40\nclick 45 85\nclick 335 170\nclick 320 300\n"
                                      "type c:\\utils\\display.exe FILE /a\nkey enter\n")),
          {{"VIQ/VIQ_VIEW.DAT", Dos(lines)}},
          ""};
}

FlowCase DeleteDefaultViewer() {
  std::vector<std::string> lines = kAssociations;
  lines[0] = "NOTHING";
  return {ConfigFlow("delete the default viewer",
                     AssociationVisit("click 300 40\nclick 45 85\nclick 115 150\n")),
          {{"VIQ/VIQ_VIEW.DAT", Dos(lines)}},
          ""};
}

// What the file manager reads of the archiver pair on `drive`.
std::string ArchiverPairing(const fs::path& drive) {
  return scenario::ArchiverPairing(drive / "VIQ");
}

// The archiver flows: judged on the pair as a whole, a left redo record completed by the
// next start of VIQCFG (straight out of the main menu).
Flow ArchiverFlow(const std::string& name, const std::string& script) {
  Flow flow = ConfigFlow(name, script);
  flow.pairing = ArchiverPairing;
  flow.next_start = [](const fs::path& drive) {
    return RunConfig(drive, "", kMenuQuitWithoutSave, false);
  };
  return flow;
}

FlowCase AddArchiver() {
  std::vector<std::string> lines = kArchivers;
  for (const char* line : {"c:\\arcers\\arj.exe x ARCH", "c:\\arcers\\arj.exe a ARCH FILE", ""}) {
    lines.push_back(line);
  }
  return {ArchiverFlow("add an archiver",
                       ArchiverVisit("click 440 322\ntype pak\nkey enter\n"
                                     "type c:\\arcers\\arj.exe x ARCH\nkey enter\n"
                                     "type c:\\arcers\\arj.exe a ARCH FILE\nkey enter\n")),
          {{"VIQ/VIQ_ARCH.DAT", Dos(lines)}},
          "",
          {{"VIQ/VIQ.PRG", kSearchStart, "~~", "ARJZIPPAK~"}}};
}

FlowCase DeleteArchiver() {
  const std::vector<std::string> lines(kArchivers.begin() + 3, kArchivers.end());
  return {ArchiverFlow("delete an archiver", ArchiverVisit("click 440 287\nclick 110 92\n")),
          {{"VIQ/VIQ_ARCH.DAT", Dos(lines)}},
          "",
          {{"VIQ/VIQ.PRG", kSearchStart, "~~", "ZIP~~~"}}};
}

// The same, with the putting back of the old list failing as well (its rename, the second):
// a table that cannot be written then leaves the record, which the next start completes.
FlowCase DeleteArchiverPuttingBackFails() {
  FlowCase c = DeleteArchiver();
  c.flow.name = "delete an archiver, putting the list back failing";
  c.flow.also_fault = ",rename:2";
  return c;
}

FlowCase WholeInstallation() {
  return {InstallFlow(),
          {{"VIQ/VIQ_ARCH.DAT", Dos(kInstalledArchivers)}},
          "  Type VIQ <ENTER> at the prompt to start VIQ\n",
          {{"VIQ/VIQ.PRG", kSearchStart, "~~", "ARJZIPLZHPAKARCZOO~"},
           {"VIQ/VIQ.COM", 174, "", std::string("C:\\VIQ\\VIQ.PRG") + '\0'}}};
}

struct FlowEntry {
  const char* name;
  FlowCase (*make)();
};

void PrintTo(const FlowEntry& entry, std::ostream* out) {
  *out << entry.name;
}

class FaultSweep : public ::testing::TestWithParam<FlowEntry> {};

TEST_P(FaultSweep, EveryFailingFileOperationStopsReportsOrIsIgnoredAsNamed) {
  SweepAndJudge(GetParam().make());
}

INSTANTIATE_TEST_SUITE_P(
    Flows, FaultSweep,
    ::testing::Values(FlowEntry{"QuitAndSaveWithDelay", QuitAndSaveWithDelay},
                      FlowEntry{"AddAssociation", AddAssociation},
                      FlowEntry{"DeleteAssociation", DeleteAssociation},
                      FlowEntry{"ChangeDefaultViewer", ChangeDefaultViewer},
                      FlowEntry{"DeleteDefaultViewer", DeleteDefaultViewer},
                      FlowEntry{"AddArchiver", AddArchiver},
                      FlowEntry{"DeleteArchiver", DeleteArchiver},
                      FlowEntry{"DeleteArchiverPuttingBackFails", DeleteArchiverPuttingBackFails},
                      FlowEntry{"WholeInstallation", WholeInstallation}),
    [](const ::testing::TestParamInfo<FlowEntry>& info) { return std::string(info.param.name); });

}  // namespace
