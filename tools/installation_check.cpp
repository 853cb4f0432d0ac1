/*
 * Reads one installation and gathers what is wrong with it as findings, which two renderers turn
 * into text or JSON. CheckInstallation runs the steps in a fixed order, and the helpers append to
 * one shared vector, so the order of the calls is the order of the report. Settings that cannot be
 * read end the check early, because the later steps need the slots and the extension table they
 * hold. A list that is missing or unreadable only skips the steps that use it. An empty vector of
 * findings is what both renderers take as success.
 */
#include "tools/installation_check.h"

#include <algorithm>
#include <map>
#include <optional>

#include "platform/core/stop.h"
#include "platform/core/text.h"
#include "platform/dos/dos.h"
#include "product/archiver_pair.h"
#include "tools/file_manager_reader.h"
#include "tools/loader_report.h"

namespace file_manager {

namespace {

namespace dos = platform::dos;
namespace text = platform::text;

constexpr char kViewList[] = "VIQ_VIEW.DAT";
constexpr char kArchList[] = "VIQ_ARCH.DAT";
constexpr char kRedoRecord[] = "VIQ_ARCH.RDO";
// A line of VIQ_VIEW.DAT after the first starts with its extension in three characters, and the
// command follows with no separator: "TXTC:\ED.EXE" holds the command "C:\ED.EXE".
constexpr size_t kExtensionWidth = 3;

// The lines of a list, or nothing when it is missing; a list that cannot be read is a
// finding of its own.
std::optional<std::vector<std::string>> ListLines(const std::string& name,
                                                  std::vector<Finding>& findings) {
  // Absence is tested before reading, so that a missing list yields nothing without a finding,
  // while one that exists but fails to read is reported below.
  if (!dos::FileExists(name)) return std::nullopt;
  try {
    return ReadListLines(name);
  } catch (const platform::Stop& stop) {
    findings.push_back(
        {"unreadable",
         Utf8(name) + " cannot be read (DOS error " + std::to_string(stop.error_number) + ")", ""});
    // The caller gets the same empty answer as for a missing list and skips it; the finding just
    // added is the only difference.
    return std::nullopt;
  }
}

// Cuts at the first blank: "C:\ARC\ARJ.EXE a ARCH" gives "C:\ARC\ARJ.EXE". Without a blank the
// whole command is the program, and a leading blank gives an empty name, which FullDosName turns
// down.
std::string ProgramOf(const std::string& command) {
  return command.substr(0, command.find(' '));
}

// The length test comes first, so that the indexes below exist and something follows the root.
// "C:\" alone fails, and so does "C:ARJ.EXE", which depends on the drive's current directory.
bool FullDosName(const std::string& program) {
  return program.size() > 3 && text::AsciiUpper(program[0]) >= 'A' &&
         text::AsciiUpper(program[0]) <= 'Z' && program[1] == ':' &&
         (program[2] == '\\' || program[2] == '/');
}

// A directory as the installer's question takes it: without its final backslash, but a
// root directory (C:\) keeps it.
std::string Bare(const std::string& dir) {
  // Drops the last character without looking at it, so `dir` must end in its backslash: "C:\VIQ\"
  // becomes "C:\VIQ", while "C:\" has three characters and stays.
  return dir.size() <= 3 ? dir : dir.substr(0, dir.size() - 1);
}

// The slots: both must name this directory, and so each other.
void CheckSlots(const Settings& settings, const std::string& program_dir,
                const std::string& repoint_command, std::vector<Finding>& findings) {
  const std::string& directory = settings.install_directory;
  const std::string& loader = settings.loader_path;
  if (directory.empty() && loader.empty()) {
    findings.push_back({"not installed",
                        "VIQ.COM and VIQ.PRG name no directory: these are a distribution's "
                        "files, not an installation; install them with install",
                        ""});
    return;
  }
  // The directory is joined as it stands, so it has to carry its final backslash: "C:\VIQ\"
  // expects "C:\VIQ\VIQ.PRG".
  const std::string expected_loader = directory + "VIQ.PRG";
  // The test for an empty directory is needed beside the comparison: with no directory the
  // expected name would be a bare "VIQ.PRG", which a loader path of that text would match.
  if (directory.empty() || loader.empty() ||
      !text::SameIgnoringAsciiCase(loader, expected_loader)) {
    findings.push_back(
        {"mixed",
         "VIQ.COM and VIQ.PRG are of different distributions or installations: VIQ.COM's "
         "loader path names " +
             (loader.empty() ? std::string("nothing") : Utf8(loader)) +
             ", VIQ.PRG's install directory " +
             (directory.empty() ? std::string("nothing") : Utf8(directory)) +
             "; install again from one distribution",
         ""});
    // Slots that disagree name no single place, so they are not compared with this directory as
    // well.
    return;
  }
  // The slot keeps the name as typed (C:\VERYLONGNAME\), which DOS cuts as it does: the
  // same place is the same directory.
  if (text::SameIgnoringAsciiCase(directory, program_dir) || dos::SameFile(directory, program_dir))
    return;
  // The one kind of finding here that carries a command, which CheckJson passes on to scripts.
  findings.push_back({"moved",
                      "the slots of VIQ.COM and VIQ.PRG name " + Utf8(directory) +
                          ", not this directory " + Utf8(program_dir) +
                          " (a moved installation): the file manager would load " + Utf8(loader) +
                          "; point them here with: " + repoint_command + "  (answer " +
                          Utf8(Bare(program_dir)) + ")",
                      repoint_command});
}

// Every program named by a full DOS name that DOS cannot find, one finding a program with
// the lines that name it.
void CheckPrograms(const std::optional<std::vector<std::string>>& view,
                   const std::optional<std::vector<std::string>>& arch, size_t entries,
                   char own_letter, std::vector<Finding>& findings) {
  // `order` keeps the first spelling of each program and the order of first mention; the map,
  // keyed in upper case, joins the lines of C:\arj.exe and C:\ARJ.EXE into one finding.
  std::vector<std::string> order;
  std::map<std::string, std::vector<std::string>> places;
  auto note = [&](const std::string& program, const std::string& place) {
    if (!FullDosName(program)) return;
    const std::string key = text::AsciiUpper(program);
    // Has to come before places[key], which creates the entry and would make every program look
    // already seen.
    if (!places.contains(key)) order.push_back(program);
    places[key].push_back(place);
  };
  if (view) {
    for (size_t i = 0; i < view->size(); ++i) {
      const std::string& line = (*view)[i];
      const std::string command =
          i == 0 ? line : line.substr(std::min(line.size(), kExtensionWidth));
      note(ProgramOf(command), std::string(kViewList) + " line " + std::to_string(i + 1));
    }
  }
  if (arch) {
    for (size_t i = 0; i < std::min(arch->size(), 3 * entries); ++i) {
      if (i % 3 == 2) continue;  // the third line of a group is read by nobody
      note(ProgramOf((*arch)[i]), std::string(kArchList) + " line " + std::to_string(i + 1));
    }
  }
  for (const std::string& program : order) {
    const char letter = text::AsciiUpper(program[0]);
    bool mapped = false;
    for (const dos::DriveMapping& drive : dos::DriveTable()) {
      // A letter made up for this run is no drive of the user's, so it does not count as mapped.
      // When there is none, own_letter is '\0', which equals no program's letter.
      if (drive.letter == letter && letter != own_letter) mapped = true;
    }
    // Both conditions are needed: a program on the made-up letter is reported even if the file can
    // be found there.
    if (mapped && dos::FileExists(program)) continue;
    const std::vector<std::string>& where = places[text::AsciiUpper(program)];
    std::string lines;
    for (size_t i = 0; i < where.size(); ++i) lines += (i == 0 ? "" : ", ") + where[i];
    const std::string drive = std::string(1, letter) + ":";
    findings.push_back(
        {"program not found",
         Utf8(program) + " (" + lines + ") is " +
             (mapped ? "not on drive " + drive : "on " + drive + ", which is no drive of yours"),
         ""});
  }
}

}  // namespace

InstallationCheck CheckInstallation(const std::string& program_dir, const std::string& host_folder,
                                    bool own_letter, const std::string& repoint_command) {
  InstallationCheck check;
  check.directory = program_dir;
  check.host_folder = host_folder;
  std::vector<Finding>& findings = check.findings;
  if (own_letter) {
    // The check goes on after this finding, since the files can still be read through the letter
    // given here.
    findings.push_back({"no drive",
                        host_folder +
                            " lies on no drive of your DOS emulator (no VIQ_DRIVE_X and no mount "
                            "line reaches it), so DOS cannot start the file manager there: map "
                            "its drive (see viq-loader --help)",
                        ""});
  }
  const Settings settings = ReadSettings(program_dir);
  if (!settings.refusal.empty()) {
    findings.push_back({"unreadable", Utf8(settings.refusal), ""});
    return check;
  }
  // With a made-up letter the slots cannot be judged: they would be compared with a directory name
  // that the user's DOS does not have.
  if (!own_letter) CheckSlots(settings, program_dir, repoint_command, findings);
  if (dos::FileExists(program_dir + kRedoRecord)) {
    findings.push_back({"unfinished change",
                        Utf8(program_dir + kRedoRecord) +
                            " holds a change of the archivers that a run left unfinished: the "
                            "file manager may pair an extension with another archiver until the "
                            "next start of VIQCFG or install completes it",
                        ""});
  }
  // Both lists are read before either is judged, so their "unreadable" findings precede those
  // about pairing and programs.
  const auto view = ListLines(program_dir + kViewList, findings);
  const auto arch = ListLines(program_dir + kArchList, findings);
  if (arch) {
    for (const std::string& finding : product::ArchiverPairFindings(settings.extensions, *arch)) {
      findings.push_back({"out of step",
                          "the extension table and " + std::string(kArchList) +
                              " are out of step: " + Utf8(finding),
                          ""});
    }
  }
  CheckPrograms(view, arch, settings.extensions.size(), own_letter ? program_dir[0] : '\0',
                findings);
  return check;
}

std::string CheckText(const InstallationCheck& check) {
  if (check.findings.empty()) {
    return "all well: " + Utf8(check.directory) + " (" + check.host_folder +
           ") is an installation the file manager can start\n";
  }
  std::string text;
  for (const Finding& finding : check.findings) text += finding.kind + ": " + finding.words + "\n";
  return text;
}

nlohmann::ordered_json CheckJson(const InstallationCheck& check) {
  nlohmann::ordered_json findings = nlohmann::ordered_json::array();
  for (const Finding& finding : check.findings) {
    nlohmann::ordered_json entry = {{"kind", finding.kind}, {"words", finding.words}};
    // The key is left out when there is no command, so a script must test for it before reading
    // it.
    if (!finding.command.empty()) entry["command"] = finding.command;
    findings.push_back(entry);
  }
  return {{"directory", Utf8(check.directory)},
          {"host_folder", check.host_folder},
          {"all_well", check.findings.empty()},
          {"findings", findings}};
}

}  // namespace file_manager
