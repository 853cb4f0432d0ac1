// What the programs leave on a drive, seen by DOS itself: a real DOS emulator (dosbox,
// headless) mounts the drive's host directory as C:, runs DOS commands from a batch file
// that write what DOS shows into files on the drive, and exits. And the other way round:
// what DOS made (a distribution copied with MD and COPY, archivers, list files ending in
// Ctrl-Z under lower-case host names) is used by install and VIQCFG and stays readable.
//
// The emulator reads a directory when it first needs it and keeps what it read, so the
// host side is always made ready before the emulator starts, and each run is a fresh one.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "scenario.h"

namespace {

namespace fs = std::filesystem;
using scenario::ReadText;
using scenario::Result;
using scenario::WriteText;

const char* const kNine[] = {"VIQ.COM",   "VIQ.PRG",   "VIQCFG.PRG",   "VIQ_UTIL.DAT", "VIQ.HLP",
                             "WHATS.NEW", "ORDER.FRM", "VIQ_VIEW.DAT", "VIQ_ARCH.DAT"};
const char* const kSeven[] = {"VIQ.COM", "VIQ.PRG",   "VIQCFG.PRG", "VIQ_UTIL.DAT",
                              "VIQ.HLP", "WHATS.NEW", "ORDER.FRM"};

// The distribution's date: 2 January 1995, 10:20:30, as DIR shows it (to the minute).
constexpr char kDistributionDate[] = "02-01-1995 10:20";

time_t DistributionTime() {
  std::tm t{};
  t.tm_year = 95;
  t.tm_mon = 0;
  t.tm_mday = 2;
  t.tm_hour = 10;
  t.tm_min = 20;
  t.tm_sec = 30;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

std::string Emulator() {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/usr/games";
  size_t at = 0;
  while (at <= dirs.size()) {
    size_t end = dirs.find(':', at);
    if (end == std::string::npos) end = dirs.size();
    const fs::path candidate = fs::path(dirs.substr(at, end - at)) / "dosbox";
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    at = end + 1;
  }
  return "";
}

// One file as DIR lists it.
struct Listed {
  uint64_t size = 0;
  std::string date;  // DD-MM-YYYY HH:MM
  bool operator==(const Listed&) const = default;
};

// The files of a DIR listing by their DOS names (NAME.EXT), directories left out.
std::map<std::string, Listed> FilesListed(const std::string& listing) {
  static const std::regex kLine(
      R"(^(\S+) +(\S{0,3}) +([0-9][0-9,.]*) (\d\d-\d\d-\d{4}) +(\d+):(\d\d)\r?$)");
  std::map<std::string, Listed> files;
  size_t at = 0;
  while (at < listing.size()) {
    size_t end = listing.find('\n', at);
    if (end == std::string::npos) end = listing.size();
    const std::string line = listing.substr(at, end - at);
    std::smatch m;
    if (std::regex_match(line, m, kLine)) {
      std::string digits;
      for (char c : m[3].str()) {
        if (c >= '0' && c <= '9') digits += c;
      }
      const std::string hour = m[5].str().size() == 1 ? "0" + m[5].str() : m[5].str();
      files[m[1].str() + (m[2].length() ? "." + m[2].str() : "")] = {
          std::stoull(digits), m[4].str() + " " + hour + ":" + m[6].str()};
    }
    at = end + 1;
  }
  return files;
}

// A host file's time as DIR shows it.
std::string ListedDate(const fs::path& file) {
  struct stat info {};
  if (stat(file.c_str(), &info) != 0) return "no such file";
  std::tm local{};
  localtime_r(&info.st_mtime, &local);
  char text[32];
  std::strftime(text, sizeof text, "%d-%m-%Y %H:%M", &local);
  return text;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

class DosEmulatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    emulator_ = Emulator();
    ASSERT_FALSE(emulator_.empty()) << "expected dosbox on PATH (scripts/ensure_packages.sh "
                                       "installs it)";
    fs::create_directories(C() / "R");
  }

  fs::path C() const { return temp_.path() / "c"; }
  fs::path D() const { return temp_.path() / "d"; }

  // Runs DOS once: `lines` as the batch file C:\CHECK.BAT, with the drive C: (and D:,
  // when it exists) mounted. Output that the lines redirect lands in files on the drive.
  void Dos(const std::vector<std::string>& lines) {
    WriteText(C() / "CHECK.BAT", "@ECHO OFF\r\n" + Lines(lines));
    std::string mounts = "mount c \"" + C().string() + "\"\n";
    if (fs::exists(D())) mounts += "mount d \"" + D().string() + "\"\n";
    WriteText(temp_.path() / "dos.conf",
              "[sdl]\noutput=surface\n[dosbox]\nmemsize=16\n[cpu]\ncore=normal\ncycles=max\n"
              "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\ntandy=off\n"
              "[sblaster]\nsbtype=none\n[gus]\ngus=false\n[midi]\nmpu401=none\n"
              "mididevice=none\n[dos]\nkeyboardlayout=none\n[autoexec]\n" +
                  mounts + "c:\ncall C:\\CHECK.BAT\nexit\n");
    // No window and no sound device; the emulator writes nothing into the user's home.
    const Result run = scenario::Run(
        emulator_, {"-conf", (temp_.path() / "dos.conf").string(), "-noconsole", "-exit"},
        {{"SDL_VIDEODRIVER", "dummy"},
         {"SDL_AUDIODRIVER", "dummy"},
         {"HOME", temp_.path().string()}},
        temp_.path(), "", 60);
    ASSERT_EQ(run.exit_code, 0) << "dosbox: " << run.out << run.err;
    fs::remove(C() / "CHECK.BAT");
  }

  // What DOS wrote into C:\R\`name`.
  std::string Shown(const std::string& name) const { return ReadText(C() / "R" / name); }

  // The stand-in distribution in `dir` (host), its VIQ.COM with the distribution's date.
  static void Distribution(const fs::path& dir) {
    scenario::MakeDistribution(dir);
    const time_t when = DistributionTime();
    struct timeval times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(utimes((dir / "VIQ.COM").c_str(), times), 0);
  }

  // Stand-ins for archivers, made on the host in C:\ARC.
  void Archivers(const std::vector<std::string>& names) const {
    fs::create_directories(C() / "ARC");
    for (const std::string& name : names) WriteText(C() / "ARC" / name, "stand-in archiver\r\n");
  }

  // install, started in `start` (host), with `answers`; drive C: is C().
  void Install(const fs::path& start, const std::string& answers) {
    const Result run =
        scenario::Run("install", {}, {{"VIQ_DRIVE_C", C().string()}}, start, answers);
    ASSERT_EQ(run.exit_code, 0) << answers << run.out << run.err;
  }

  // VIQCFG on `program_dir`, headless, driven by `script`.
  void Config(const std::string& program_dir, const std::string& script) {
    WriteText(temp_.path() / "script.txt", script);
    const Result run = scenario::Run("VIQCFG", {program_dir},
                                     {{"VIQ_DRIVE_C", C().string()},
                                      {"VIQ_VIDEO", "headless"},
                                      {"VIQ_SCRIPT", (temp_.path() / "script.txt").string()}},
                                     C());
    ASSERT_EQ(run.exit_code, 0) << run.err;
  }

  // The path in the loader path slot of an installed VIQ.COM (offset 174, zero-ended).
  std::string LoaderPath(const fs::path& com) const {
    const std::string bytes = ReadText(com);
    EXPECT_GE(bytes.size(), 223u);
    if (bytes.size() < 223) return "";
    const std::string slot = bytes.substr(174, 49);
    return slot.substr(0, slot.find('\0'));
  }

  // DOS lists the nine files of an installation, with the sizes of the host files and
  // the distribution's date; the seven copies have the distribution's own sizes. Beside
  // them it may list the empty lock file VIQ.LCK.
  void ExpectListed(const std::string& listing, const fs::path& host_dir,
                    const std::string& date = kDistributionDate) const {
    std::map<std::string, Listed> expected;
    for (const char* name : kNine) {
      std::error_code missing;
      expected[name] = {fs::file_size(host_dir / name, missing), date};
      EXPECT_FALSE(missing) << name << ": expected it in " << host_dir;
    }
    for (const char* name : kSeven) {
      if (std::string(name) != "VIQ.COM" && std::string(name) != "VIQ.PRG") {
        EXPECT_EQ(expected[name].size, fs::file_size(C() / "DIST" / name)) << name;
      }
    }
    std::map<std::string, Listed> listed = FilesListed(listing);
    // The lock file of the list writers: DOS sees an empty file of a valid name beside them.
    const auto lock = listed.find("VIQ.LCK");
    if (lock != listed.end()) {
      EXPECT_EQ(lock->second.size, 0u) << "expected the lock file empty";
      listed.erase(lock);
    }
    EXPECT_EQ(listed.size(), 9u) << "expected the nine files listed, got:\n" << listing;
    for (const auto& [name, file] : expected) {
      const auto it = listed.find(name);
      if (it == listed.end()) {
        ADD_FAILURE() << name << ": expected it listed in " << host_dir << ", got:\n" << listing;
        continue;
      }
      EXPECT_EQ(it->second.size, file.size) << name << ": expected " << file.size << " bytes";
      EXPECT_EQ(it->second.date, file.date) << name << ": expected " << file.date;
    }
  }

  scenario::TempDir temp_;
  std::string emulator_;
};

// Three installations of the stand-in distribution, under a plain name, a name with a
// long extension and a long name: DOS lists them, reads the lists, and finds VIQ.PRG
// where the loader path slot says it is.
TEST_F(DosEmulatorTest, DosListsAndReadsWhatInstallMade) {
  Distribution(C() / "DIST");
  Archivers({"ARJ.EXE", "PKUNZIP.EXE", "PKZIP.EXE"});
  const struct {
    const char* typed;
    const char* host;  // the directory below C:
    const char* tag;   // names the output files of this installation
  } targets[] = {
      {"C:\\VIQ", "VIQ", "1"},
      {"c:\\viq.directory\\", "VIQ.DIR", "2"},
      {"C:\\VERYLONGNAME", "VERYLONG", "3"},
  };
  std::vector<std::string> batch;
  for (const auto& t : targets) {
    Install(C() / "DIST", std::string(t.typed) + "\nC:\\ARC\n\n");
    const std::string path = LoaderPath(C() / t.host / "VIQ.COM");
    const std::string tag = t.tag;
    std::string dir = t.typed;
    if (dir.back() == '\\') dir.pop_back();
    batch.push_back("DIR " + dir + " > C:\\R\\DIR" + tag);
    batch.push_back("TYPE " + dir + "\\VIQ_VIEW.DAT > C:\\R\\VIEW" + tag);
    batch.push_back("TYPE " + dir + "\\VIQ_ARCH.DAT > C:\\R\\ARCH" + tag);
    batch.push_back("IF EXIST " + path + " ECHO found> C:\\R\\FOUND" + tag);
    batch.push_back("COPY " + path + " C:\\R\\PRG" + tag + " > NUL");
  }
  Dos(batch);

  for (const auto& t : targets) {
    SCOPED_TRACE(t.typed);
    const fs::path host = C() / t.host;
    const std::string tag = t.tag;
    ExpectListed(Shown("DIR" + tag), host);
    EXPECT_EQ(Shown("VIEW" + tag), ReadText(host / "VIQ_VIEW.DAT"));
    EXPECT_EQ(Shown("ARCH" + tag), ReadText(host / "VIQ_ARCH.DAT"));
    EXPECT_NE(Shown("ARCH" + tag).find("C:\\ARC\\pkunzip.exe -d ARCH DEST\r\n"), std::string::npos)
        << "expected the found archivers in the list DOS reads";
    EXPECT_EQ(Shown("FOUND" + tag), "found\r\n")
        << "expected DOS to find VIQ.PRG at " << LoaderPath(host / "VIQ.COM");
    EXPECT_TRUE(Shown("PRG" + tag) == ReadText(host / "VIQ.PRG"))
        << "expected DOS to read the installed VIQ.PRG through the loader path";
  }
  EXPECT_EQ(LoaderPath(C() / "VERYLONG" / "VIQ.COM"), "C:\\VERYLONGNAME\\VIQ.PRG")
      << "expected the slot to keep the path as typed";
}

// Without any VIQ_DRIVE_X, the drives come from the user's own emulator configuration
// (at its default place in the home folder): install puts the files where DOS finds them
// through the slots, and VIQCFG given the host folder opens it under its DOS name and
// takes a program that DOS has on its C:.
TEST_F(DosEmulatorTest, TheEmulatorsOwnMountsPutTheInstallationWhereDosSeesIt) {
  const fs::path home = temp_.path() / "home";
  fs::create_directories(home / ".dosbox");
  WriteText(home / ".dosbox" / "dosbox-0.74-3.conf",
            "[sdl]\nfullscreen=false\n[autoexec]\n@mount c \"" + C().string() + "\"\nc:\n");
  const fs::path dist = temp_.path() / "dist";
  Distribution(dist);
  fs::create_directories(C() / "EDIT");
  WriteText(C() / "EDIT" / "Q.EXE", "stand-in editor\r\n");
  const std::map<std::string, std::string> env = {{"HOME", home.string()},
                                                  {"VIQ_DOS_CONF", scenario::kUnset}};
  const Result install = scenario::Run("install", {}, env, dist, "C:\\VIQ\n\n\n");
  ASSERT_EQ(install.exit_code, 0) << install.out << install.err;
  EXPECT_EQ(install.err.find("no DOS drive is mapped"), std::string::npos) << install.err;

  // VIQCFG on the host folder: the association editor takes C:\EDIT\Q.EXE, which is on
  // the emulator's C:, as the program for TXT.
  WriteText(temp_.path() / "script.txt",
            "click 65 95\nclick 320 300\nclick 100 40\ntype txt\nkey enter\n"
            "type C:\\EDIT\\Q.EXE\nkey enter\nclick 540 40\nclick 175 435\n");
  std::map<std::string, std::string> config_env = env;
  config_env["VIQ_VIDEO"] = "headless";
  config_env["VIQ_SCRIPT"] = (temp_.path() / "script.txt").string();
  const Result config = scenario::Run("VIQCFG", {(C() / "VIQ").string()}, config_env, temp_.path());
  ASSERT_EQ(config.exit_code, 0) << config.err;

  const std::string path = LoaderPath(C() / "VIQ" / "VIQ.COM");
  EXPECT_EQ(path, "C:\\VIQ\\VIQ.PRG");
  Dos({"DIR C:\\VIQ > C:\\R\\DIR", "IF EXIST " + path + " ECHO found> C:\\R\\FOUND",
       "TYPE C:\\VIQ\\VIQ_VIEW.DAT > C:\\R\\VIEW"});
  const std::map<std::string, Listed> listed = FilesListed(Shown("DIR"));
  for (const char* name : kSeven) {
    ASSERT_TRUE(listed.contains(name)) << "expected DOS to list " << name << " in C:\\VIQ";
    EXPECT_EQ(listed.at(name).size, fs::file_size(C() / "VIQ" / name)) << name;
  }
  EXPECT_EQ(Shown("FOUND"), "found\r\n") << "expected DOS to find VIQ.PRG at " << path;
  EXPECT_NE(Shown("VIEW").find("TXTC:\\EDIT\\Q.EXE\r\n"), std::string::npos)
      << "expected the association DOS reads, got " << Shown("VIEW");
}

// Short names as DOS shows them, against DOS: "Program Files" is PROGRA~1, "My Games"
// MYGAME~1, and of the folders VIQ and viq the one the host lists second VIQ~1. install
// makes C:\PROGRA~1\VIQ and C:\TWO\VIQ~1\NEW where DOS finds them, VIQCFG takes
// C:\PROGRA~1\EDITOR\EDIT.EXE as an association; a second PROGRA~1, a name of that form
// and a byte the emulator cannot reach are not made; of two host entries of one DOS name
// DOS takes the one its host lists first, which the words of every refusal name.
TEST_F(DosEmulatorTest, ShortNamesAreReadAsDosShowsThemAndNeverMade) {
  fs::create_directories(C() / "Program Files" / "EDITOR");
  WriteText(C() / "Program Files" / "EDITOR" / "EDIT.EXE", "stand-in editor\r\n");
  fs::create_directories(C() / "My Games");
  WriteText(C() / "My Games" / "X.TXT", "my games\r\n");
  for (const char* twin : {"VIQ", "viq"}) {
    fs::create_directories(C() / "TWO" / twin);
    WriteText(C() / "TWO" / twin / "W.TXT", std::string(twin) + "\r\n");
  }
  std::vector<std::string> twins;
  for (const auto& entry : fs::directory_iterator(C() / "TWO")) {
    twins.push_back(entry.path().filename().string());
  }
  fs::create_directories(C() / "DUP");
  WriteText(C() / "DUP" / "VIQ.COM", "upper\r\n");
  WriteText(C() / "DUP" / "viq.com", "lower\r\n");
  std::string first_listed;
  for (const auto& entry : fs::directory_iterator(C() / "DUP")) {
    if (first_listed.empty()) first_listed = entry.path().filename().string();
  }
  Distribution(C() / "DIST");
  Install(C() / "DIST", "C:\\PROGRA~1\\VIQ\n\n\n");
  Install(C() / "DIST", "C:\\TWO\\VIQ~1\\NEW\n\n\n");
  EXPECT_TRUE(fs::exists(C() / "Program Files" / "VIQ" / "VIQ.COM"));
  EXPECT_TRUE(fs::exists(C() / "TWO" / twins[1] / "NEW" / "VIQ.COM"))
      << "expected VIQ~1 to be " << twins[1] << ", the second listed";
  EXPECT_EQ(LoaderPath(C() / "Program Files" / "VIQ" / "VIQ.COM"), "C:\\PROGRA~1\\VIQ\\VIQ.PRG");
  Config("C:\\PROGRA~1\\VIQ\\",
         "click 65 95\nclick 320 300\nclick 100 40\ntype doc\nkey enter\n"
         "type C:\\PROGRA~1\\EDITOR\\EDIT.EXE\nkey enter\nclick 540 40\nclick 175 435\n");
  EXPECT_NE(ReadText(C() / "Program Files" / "VIQ" / "VIQ_VIEW.DAT")
                .find("DOCC:\\PROGRA~1\\EDITOR\\EDIT.EXE\r\n"),
            std::string::npos)
      << "expected the association taken";

  // CAFé: the answer is UTF-8, é the byte 0x82 in code page 437, which the emulator cannot
  // reach: refused as it is typed, and asked again; a generated name (NAME~N) of no entry
  // the emulator shows is not made.
  const std::pair<std::string, std::string> refusals[] = {
      {"C:\\PROGRA~2", "An error occurred while creating"},
      {"C:\\NEW~1", "An error occurred while creating"},
      {"C:\\CAF\xc3\xa9", "   Path may not contain \xc3\xa9, DOS cannot reach a name with it"},
  };
  for (const auto& [typed, words] : refusals) {
    SCOPED_TRACE(typed);
    const Result run = scenario::Run("install", {}, {{"VIQ_DRIVE_C", C().string()}}, C() / "DIST",
                                     typed + "\n\n\n");
    EXPECT_NE(run.out.find(words), std::string::npos) << run.out;
  }
  for (const auto& entry : fs::directory_iterator(C())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "Program Files" || name == "My Games" || name == "TWO" || name == "DUP" ||
                name == "DIST" || name == "R")
        << "expected nothing made, found " << name;
  }
  Dos({"TYPE C:\\PROGRA~1\\EDITOR\\EDIT.EXE > C:\\R\\PF", "TYPE C:\\MYGAME~1\\X.TXT > C:\\R\\MG",
       "TYPE C:\\TWO\\VIQ~1\\W.TXT > C:\\R\\TWIN", "DIR C:\\PROGRA~1\\VIQ > C:\\R\\DIR1",
       "DIR C:\\TWO\\VIQ~1\\NEW > C:\\R\\DIR2", "TYPE C:\\DUP\\VIQ.COM > C:\\R\\DUP"});
  EXPECT_EQ(Shown("PF"), "stand-in editor\r\n");
  EXPECT_EQ(Shown("MG"), "my games\r\n");
  EXPECT_EQ(Shown("TWIN"), twins[1] + "\r\n") << "expected DOS to show the second listed as VIQ~1";
  for (const auto& [listing, host] : {std::pair{Shown("DIR1"), C() / "Program Files" / "VIQ"},
                                      std::pair{Shown("DIR2"), C() / "TWO" / twins[1] / "NEW"}}) {
    const std::map<std::string, Listed> listed = FilesListed(listing);
    for (const char* name : kSeven) {
      ASSERT_TRUE(listed.contains(name)) << "expected DOS to list " << name << ":\n" << listing;
      EXPECT_EQ(listed.at(name).size, fs::file_size(host / name)) << name;
    }
  }
  EXPECT_EQ(Shown("DUP"), ReadText(C() / "DUP" / first_listed))
      << "expected DOS to take " << first_listed << ", the entry its host lists first";

  // Two spellings of one DOS name: refused in the same words by VIQCFG, given the DOS name
  // or the host folder, and by install; no "link" where there is none.
  const std::string words = "uses \"" + first_listed + "\" under it";
  for (const std::string argument : {std::string("C:\\DUP\\"), (C() / "DUP").string()}) {
    SCOPED_TRACE(argument);
    const Result config = scenario::Run(
        "VIQCFG", {argument},
        {{"VIQ_DRIVE_C", C().string()}, {"VIQ_VIDEO", "headless"}, {"VIQ_SCRIPT", "/dev/null"}},
        C());
    EXPECT_EQ(config.exit_code, 5) << config.err;
    EXPECT_NE(config.err.find(words), std::string::npos) << config.err;
  }
  const Result twin = scenario::Run("install", {}, {{"VIQ_DRIVE_C", C().string()}}, C() / "DIST",
                                    "C:\\TWO\\VIQ\n\n\n");
  EXPECT_NE((twin.out + twin.err).find("which are one DOS name"), std::string::npos)
      << twin.out << twin.err;
  EXPECT_EQ((twin.out + twin.err).find("link"), std::string::npos) << twin.out << twin.err;
}

// VIQCFG sessions on an installation: associations added, deleted and the default
// changed, archivers added and deleted, a setting saved. DOS reads both lists as VIQCFG
// left them, and the bytes it changed.
TEST_F(DosEmulatorTest, DosReadsWhatVIQCFGChanged) {
  Distribution(C() / "DIST");
  Archivers({"ARJ.EXE", "PKUNZIP.EXE", "PKZIP.EXE", "ZOO.EXE"});
  WriteText(C() / "DISPLAY.EXE", "stand-in viewer\r\n");
  Install(C() / "DIST", "C:\\VIQ\nC:\\ARC\n\n");
  const std::string before_view = ReadText(C() / "VIQ" / "VIQ_VIEW.DAT");
  const std::string before_arch = ReadText(C() / "VIQ" / "VIQ_ARCH.DAT");

  // Association editor: add PCX, delete the first association, change the default.
  const std::string associations =
      "click 65 95\nclick 320 300\n"
      "click 100 40\ntype pcx\nkey enter\ntype c:\\display.exe FILE /a\nkey enter\n"
      "click 300 40\nclick 45 103\n"
      "click 300 40\nclick 45 85\nclick 335 170\nclick 320 300\n"
      "type c:\\display.exe\nkey enter\n"
      "click 540 40\n";
  // Archiver editor: delete the first archiver, add LZH.
  const std::string archivers =
      "click 65 255\nclick 440 287\nclick 110 93\n"
      "click 440 322\ntype lzh\nkey enter\ntype c:\\arc\\arj.exe e ARCH DEST\nkey enter\n"
      "type c:\\arc\\arj.exe a ARCH FILE\nkey enter\nclick 440 357\n";
  // Two columns, then Quit and Save.
  Config("C:\\VIQ\\", associations + archivers + "click 65 135\nclick 230 172\nclick 175 435\n");
  const std::string view = ReadText(C() / "VIQ" / "VIQ_VIEW.DAT");
  const std::string arch = ReadText(C() / "VIQ" / "VIQ_ARCH.DAT");
  ASSERT_NE(view, before_view) << "expected the session to change VIQ_VIEW.DAT";
  ASSERT_NE(arch, before_arch) << "expected the session to change VIQ_ARCH.DAT";
  ASSERT_TRUE(view.starts_with("c:\\display.exe\r\n")) << view;
  ASSERT_NE(view.find("PCXc:\\display.exe \xD5 /a\r\n"), std::string::npos) << view;
  ASSERT_NE(arch.find("c:\\arc\\arj.exe a ARCH FILE\r\n"), std::string::npos) << arch;

  Dos({"TYPE C:\\VIQ\\VIQ_VIEW.DAT > C:\\R\\VIEW", "TYPE C:\\VIQ\\VIQ_ARCH.DAT > C:\\R\\ARCH",
       "COPY C:\\VIQ\\VIQ.COM C:\\R\\COM > NUL", "COPY C:\\VIQ\\VIQ.PRG C:\\R\\PRG > NUL",
       "DIR C:\\VIQ > C:\\R\\DIR"});
  EXPECT_EQ(Shown("VIEW"), view);
  EXPECT_EQ(Shown("ARCH"), arch);
  const std::string com = Shown("COM");
  ASSERT_GE(com.size(), 5u);
  EXPECT_EQ(static_cast<uint8_t>(com[3]), 0x01) << "expected two columns in what DOS reads";
  EXPECT_TRUE(com == ReadText(C() / "VIQ" / "VIQ.COM"));
  const std::string prg = Shown("PRG");
  const size_t table = prg.find("~~", 124000);
  ASSERT_NE(table, std::string::npos);
  EXPECT_EQ(prg.substr(table + 2, 9), "ZIPZOOLZH") << "expected the changed table";
  EXPECT_EQ(FilesListed(Shown("DIR")).count("VIQ.TMP"), 0u) << "expected no VIQ.TMP left";
}

// The other way round: DOS copies the distribution (MD, COPY), makes the archivers, and
// writes list files that end in Ctrl-Z under lower-case host names. install and VIQCFG
// work on them, and DOS reads the result.
TEST_F(DosEmulatorTest, WhatDosMadeIsUsedAndStaysReadable) {
  Distribution(C() / "SRC");
  Distribution(C() / "SRC2");
  // An older installation whose lists DOS writes anew; its table holds ARJ.
  fs::create_directories(C() / "OLDARC");
  WriteText(C() / "OLDARC" / "ARJ.EXE", "stand-in archiver\r\n");
  Install(C() / "SRC2", "C:\\OLD\nC:\\OLDARC\n\n");
  fs::remove(C() / "OLD" / "VIQ_VIEW.DAT");
  fs::remove(C() / "OLD" / "VIQ_ARCH.DAT");
  WriteText(C() / "OLD" / "viq_view.dat", "");
  WriteText(C() / "OLD" / "viq_arch.dat", "");
  WriteText(C() / "EOF.BIN", "\x1a");
  WriteText(C() / "DISPLAY.EXE", "stand-in viewer\r\n");
  Dos({"MD C:\\DIST", "COPY C:\\SRC\\*.* C:\\DIST > NUL", "MD C:\\ARC",
       "ECHO stand-in> C:\\ARC\\ARJ.EXE", "ECHO stand-in> C:\\ARC\\PKUNZIP.EXE",
       "ECHO stand-in> C:\\ARC\\PKZIP.EXE", "ECHO C:\\DISPLAY.EXE> C:\\R\\VIEW.TXT",
       "ECHO TXTC:\\DISPLAY.EXE /T>> C:\\R\\VIEW.TXT",
       "COPY /B C:\\R\\VIEW.TXT+C:\\EOF.BIN C:\\OLD\\VIQ_VIEW.DAT > NUL",
       "ECHO C:\\ARC\\ARJ.EXE x ARCH DEST> C:\\R\\ARCH.TXT",
       "ECHO C:\\ARC\\ARJ.EXE a ARCH FILE>> C:\\R\\ARCH.TXT", "ECHO.>> C:\\R\\ARCH.TXT",
       "COPY /B C:\\R\\ARCH.TXT+C:\\EOF.BIN C:\\OLD\\VIQ_ARCH.DAT > NUL"});
  for (const char* name : kSeven) {
    ASSERT_TRUE(ReadText(C() / "DIST" / name) == ReadText(C() / "SRC" / name))
        << name << ": expected DOS to copy the distribution";
  }
  ASSERT_TRUE(ReadText(C() / "OLD" / "viq_view.dat").ends_with("/T\r\n\x1a"))
      << "expected DOS to write the list under the host's name, ending in Ctrl-Z";

  // install from the distribution DOS copied, with the archivers DOS made.
  Install(C() / "DIST", "C:\\VIQ\nC:\\ARC\n\n");
  // VIQCFG on the lists DOS wrote: add an association and an archiver.
  Config("C:\\OLD\\",
         "click 65 95\nclick 320 300\n"
         "click 100 40\ntype pcx\nkey enter\ntype c:\\display.exe /p\nkey enter\nclick 540 40\n"
         "click 65 255\nclick 440 322\ntype zip\nkey enter\n"
         "type c:\\arc\\pkunzip.exe ARCH DEST\nkey enter\n"
         "type c:\\arc\\pkzip.exe ARCH FILE\nkey enter\nclick 440 357\nclick 375 435\n");
  EXPECT_EQ(ReadText(C() / "OLD" / "viq_view.dat"),
            Lines({"C:\\DISPLAY.EXE", "TXTC:\\DISPLAY.EXE /T", "PCXc:\\display.exe /p"}));
  EXPECT_EQ(ReadText(C() / "OLD" / "viq_arch.dat"),
            Lines({"C:\\ARC\\ARJ.EXE x ARCH DEST", "C:\\ARC\\ARJ.EXE a ARCH FILE", "",
                   "c:\\arc\\pkunzip.exe ARCH DEST", "c:\\arc\\pkzip.exe ARCH FILE", ""}));
  EXPECT_FALSE(fs::exists(C() / "OLD" / "VIQ_VIEW.DAT")) << "expected no second list file";
  EXPECT_FALSE(fs::exists(C() / "OLD" / "VIQ_ARCH.DAT")) << "expected no second list file";

  Dos({"DIR C:\\VIQ > C:\\R\\DIR", "TYPE C:\\VIQ\\VIQ_ARCH.DAT > C:\\R\\ARCH",
       "TYPE C:\\OLD\\VIQ_VIEW.DAT > C:\\R\\OLDVIEW",
       "TYPE C:\\OLD\\VIQ_ARCH.DAT > C:\\R\\OLDARCH"});
  // The emulator's COPY gives a copy the time of copying (DOS keeps the source's): that
  // is the date of this distribution.
  ExpectListed(Shown("DIR"), C() / "VIQ", ListedDate(C() / "DIST" / "VIQ.COM"));
  EXPECT_EQ(Shown("ARCH"), ReadText(C() / "VIQ" / "VIQ_ARCH.DAT"));
  EXPECT_NE(Shown("ARCH").find("C:\\ARC\\arj.exe x -v ARCH DEST\r\n"), std::string::npos)
      << "expected install to find the archivers DOS made, got " << Shown("ARCH");
  EXPECT_EQ(Shown("OLDVIEW"), ReadText(C() / "OLD" / "viq_view.dat"))
      << "expected DOS to read the added association (not hidden behind a Ctrl-Z)";
  EXPECT_EQ(Shown("OLDARCH"), ReadText(C() / "OLD" / "viq_arch.dat"));
}

// Targets as people type them: relative to the distribution's directory (VIQ, C:REL,
// ..\UP), rooted without a drive (\ROOTED), with a UTF-8 letter (á, 0xA0 in code page 437).
// DOS lists each installation where the slots say it is and finds VIQ.PRG through the
// loader path; a second installation keeps the lists it replaced as .BAK files that DOS
// reads; a target on the distribution's own drive (a letter the emulator gives another
// folder) is refused and nothing is made on either.
TEST_F(DosEmulatorTest, TypedTargetsAreWhereDosLooks) {
  Distribution(C() / "DIST");
  Archivers({"ARJ.EXE"});
  const struct {
    const char* typed;
    const char* host;  // the directory below C:
    const char* dos;   // as DOS names it
  } targets[] = {
      {"VIQ", "DIST/VIQ", "C:\\DIST\\VIQ"},       {"C:REL", "DIST/REL", "C:\\DIST\\REL"},
      {"\\ROOTED", "ROOTED", "C:\\ROOTED"},       {"..\\UP", "UP", "C:\\UP"},
      {"C:\\M\xc3\xa1S", "M\xa0S", "C:\\M\xa0S"},
  };
  std::vector<std::string> batch;
  int tag = 0;
  for (const auto& t : targets) {
    Install(C() / "DIST", std::string(t.typed) + "\nC:\\ARC\n\n");
    const std::string n = std::to_string(++tag);
    EXPECT_EQ(LoaderPath(C() / t.host / "VIQ.COM"), std::string(t.dos) + "\\VIQ.PRG") << t.typed;
    batch.push_back("DIR " + std::string(t.dos) + " > C:\\R\\DIR" + n);
    batch.push_back("IF EXIST " + LoaderPath(C() / t.host / "VIQ.COM") +
                    " ECHO found> C:\\R\\FOUND" + n);
  }

  // A second installation over lists the user changed.
  Install(C() / "DIST", "C:\\AGAIN\nC:\\ARC\n\n");
  WriteText(C() / "AGAIN" / "VIQ_VIEW.DAT", "C:\\MINE.EXE\r\nTXTC:\\MINE.EXE\r\n");
  const std::string old_arch = ReadText(C() / "AGAIN" / "VIQ_ARCH.DAT");
  const Result again = scenario::Run("install", {}, {{"VIQ_DRIVE_C", C().string()}}, C() / "DIST",
                                     "C:\\AGAIN\nC:\\ARC\n\n");
  EXPECT_EQ(again.exit_code, 0) << again.err;
  EXPECT_NE(again.err.find("VIQ_VIEW.BAK and C:\\AGAIN\\VIQ_ARCH.BAK"), std::string::npos)
      << again.err;
  batch.push_back("TYPE C:\\AGAIN\\VIQ_VIEW.BAK > C:\\R\\VIEWBAK");
  batch.push_back("TYPE C:\\AGAIN\\VIQ_ARCH.BAK > C:\\R\\ARCHBAK");
  batch.push_back("TYPE C:\\AGAIN\\VIQ_VIEW.DAT > C:\\R\\VIEWNEW");

  // The distribution in a folder DOS cannot name is a drive of its own, D:, here; the
  // emulator's D: is another folder.
  Distribution(C() / "distribution");
  fs::create_directories(D());
  const Result own = scenario::Run("install", {}, {{"VIQ_DRIVE_C", C().string()}},
                                   C() / "distribution", "D:\\GAMES\n\n");
  EXPECT_EQ(own.exit_code, 1) << own.out << own.err;
  EXPECT_NE(
      own.out.find("   D: is the distribution's folder here, not your DOS emulator's drive D:."),
      std::string::npos)
      << own.out;
  EXPECT_FALSE(fs::exists(C() / "distribution" / "GAMES"));
  batch.push_back("DIR D:\\ > C:\\R\\OWN");
  Dos(batch);

  tag = 0;
  for (const auto& t : targets) {
    SCOPED_TRACE(t.typed);
    const std::string n = std::to_string(++tag);
    ExpectListed(Shown("DIR" + n), C() / t.host);
    EXPECT_EQ(Shown("FOUND" + n), "found\r\n")
        << "expected DOS to find VIQ.PRG where the slot says";
  }
  EXPECT_EQ(Shown("VIEWBAK"), "C:\\MINE.EXE\r\nTXTC:\\MINE.EXE\r\n")
      << "expected DOS to read the user's list in its backup";
  EXPECT_EQ(Shown("ARCHBAK"), old_arch);
  EXPECT_EQ(Shown("VIEWNEW"), ReadText(C() / "AGAIN" / "VIQ_VIEW.DAT"));
  EXPECT_NE(Shown("OWN").find("Directory of D:\\"), std::string::npos) << Shown("OWN");
  EXPECT_EQ(Shown("OWN").find("GAMES"), std::string::npos)
      << "expected nothing made on the emulator's D:, got " << Shown("OWN");
  EXPECT_TRUE(fs::is_empty(D()));
}

// The directories DOS makes for MD with a long name and with a long extension are the
// very host directories install makes for the same typed names.
TEST_F(DosEmulatorTest, DosAndInstallMakeTheSameDirectories) {
  const char* const typed[] = {"C:\\VERYLONGNAME", "c:\\viq.directory", "C:\\LongName.Text"};
  fs::create_directories(D());
  std::vector<std::string> batch;
  for (const char* name : typed) batch.push_back(std::string("MD D") + (name + 1));
  Dos(batch);
  Distribution(C() / "DIST");
  for (const char* name : typed) Install(C() / "DIST", std::string(name) + "\n\n\n");

  std::set<std::string> by_dos, by_install;
  for (const auto& entry : fs::directory_iterator(D())) {
    by_dos.insert(entry.path().filename().string());
  }
  for (const auto& entry : fs::directory_iterator(C())) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory() && name != "DIST" && name != "R") by_install.insert(name);
  }
  EXPECT_EQ(by_install, (std::set<std::string>{"LONGNAME.TEX", "VERYLONG", "VIQ.DIR"}));
  EXPECT_EQ(by_dos, by_install);
}

// The drives dosbox mounts from the user's own configuration, started as the user starts
// it (no -conf: in a folder of its own, with a home folder of its own), as it lists them
// with MOUNT: each letter's kind and host folder ("CDRom", "local directory").
struct Mounted {
  std::string kind;
  std::string folder;  // without its final '/'
  bool operator==(const Mounted&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Mounted& drive) {
    return out << drive.kind << " " << drive.folder;
  }
};

std::map<char, Mounted> MountsListed(const std::string& listing) {
  std::map<char, Mounted> drives;
  static const std::regex kLine(R"((?:^|[-\n])([A-Y]) +(local directory|CDRom) (.+?)/ )");
  for (std::sregex_iterator it(listing.begin(), listing.end(), kLine), end; it != end; ++it) {
    drives[(*it)[1].str()[0]] = {(*it)[2].str() == "CDRom" ? "cdrom" : "folder", (*it)[3].str()};
  }
  return drives;
}

// Each configuration and line as dosbox reads it, and as the programs map it: the same
// host folder under each letter, a CD-ROM drive known as one, and where dosbox shows no
// C: the programs could write into (nothing mounted, an image, a relative folder that only
// the emulator's own start folder gives), they stop with words instead of taking the
// host's root.
TEST_F(DosEmulatorTest, WhatTheEmulatorMountsIsWhatTheProgramsMap) {
  const fs::path home = temp_.path() / "home", start = temp_.path() / "start";
  const fs::path results = temp_.path() / "results";
  const std::string user = ".dosbox/";
  const auto autoexec = [](const std::string& lines) { return "[autoexec]\n" + lines; };
  struct Case {
    const char* what;
    std::map<std::string, std::string> files;  // below home ("start/" below start)
    std::map<char, Mounted> dosbox;            // what dosbox is expected to mount
    bool stops;                                // the programs stop: no usable C:
  };
  const std::string H = home.string();
  const Mounted first{"folder", H + "/first"}, second{"folder", H + "/second"};
  const Case cases[] = {
      {"after an upgrade the new, empty file is read",
       {{user + "dosbox-0.74-2.conf", autoexec("mount c ~/first\n")},
        {user + "dosbox-0.74-3.conf", autoexec("")}},
       {},
       true},
      {"a backup copy is no user file",
       {{user + "dosbox-0.74-3.conf", autoexec("mount c ~/first\n")},
        {user + "dosbox-0.74-3-backup.conf", autoexec("mount c ~/second\n")}},
       {{'C', first}},
       false},
      {"dosbox.conf of the start folder before the user file",
       {{user + "dosbox-0.74-3.conf", autoexec("mount c ~/second\n")},
        {"start/dosbox.conf", autoexec("mount c ~/first\n")}},
       {{'C', first}},
       false},
      {"another family's file does not win over the installed one's",
       {{user + "dosbox-0.74-3.conf", autoexec("")},
        {".config/dosbox/dosbox-staging.conf", autoexec("mount c ~/first\n")}},
       {},
       true},
      {"words after the folder",
       {{user + "dosbox-0.74-3.conf", autoexec("mount c ~/first # my C drive\n")}},
       {{'C', first}},
       false},
      {"the first mount of a letter stays",
       {{user + "dosbox-0.74-3.conf", autoexec("mount c ~/first\nmount c ~/second\n")}},
       {{'C', first}},
       false},
      {"a tab is no separator",
       {{user + "dosbox-0.74-3.conf", autoexec("mount c ~/first\nmount\td\t~/second\n")}},
       {{'C', first}},
       false},
      {"another user's home",
       {{user + "dosbox-0.74-3.conf", autoexec("mount c ~/first\nmount d ~daemon\n")}},
       {{'C', first}, {'D', {"folder", "/usr/sbin"}}},
       false},
      {"a CD-ROM drive",
       {{user + "dosbox-0.74-3.conf", autoexec("mount c ~/first\nmount d ~/second -t cdrom\n")}},
       {{'C', first}, {'D', {"cdrom", H + "/second"}}},
       false},
      {"a disk image as C:",
       {{user + "dosbox-0.74-3.conf", autoexec("imgmount c hdd.img\n")}},
       {},
       true},
      {"a relative folder as C:",
       {{user + "dosbox-0.74-3.conf", autoexec("mount c dos\n")}},
       {{'C', {"folder", "dos"}}},
       true},
      {"the plain forms",
       {{user + "dosbox-0.74-3.conf",
         autoexec("@MOUNT C: ~/first -t dir\nmount d \"" + H + "/my games\"\n")}},
       {{'C', first}, {'D', {"folder", H + "/my games"}}},
       false},
      {"mount -u, and a folder that does not exist mounts nothing",
       {{user + "dosbox-0.74-3.conf",
         autoexec("mount c ~/second\nmount -u c\nmount c ~/missing\nmount c ~/first\n")}},
       {{'C', first}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const fs::path& dir : {home, start, results}) {
      fs::remove_all(dir);
      fs::create_directories(dir);
    }
    for (const char* folder : {"first", "second", "my games"})
      fs::create_directories(home / folder);
    fs::create_directories(start / "dos");
    for (const auto& [file, text] : c.files) {
      const fs::path path = file.starts_with("start/") ? start / file.substr(6) : home / file;
      fs::create_directories(path.parent_path());
      WriteText(path, text);
    }
    // The programs first: dosbox may write its user file at its start.
    const std::map<std::string, std::string> env = {{"HOME", home.string()},
                                                    {"VIQ_DOS_CONF", scenario::kUnset}};
    const Result ours = scenario::Run("viq-loader", {"--json", "--drives"}, env, start);
    const Result dos = scenario::Run(
        emulator_,
        {"-noconsole", "-c", "mount y \"" + results.string() + "\"", "-c", "mount > y:\\m.txt",
         "-c", "exit"},
        {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"HOME", home.string()}},
        start, "", 60);
    ASSERT_EQ(dos.exit_code, 0) << dos.out << dos.err;
    std::map<char, Mounted> mounted = MountsListed(ReadText(results / "M.TXT"));
    mounted.erase('Y');
    EXPECT_EQ(mounted, c.dosbox) << ReadText(results / "M.TXT");
    if (c.stops) {
      EXPECT_EQ(ours.exit_code, 2) << ours.out << ours.err;
      EXPECT_NE(ours.err.find("VIQ_DRIVE_C=FOLDER"), std::string::npos) << ours.err;
      continue;
    }
    ASSERT_EQ(ours.exit_code, 0) << ours.err;
    std::map<char, Mounted> mapped;
    const nlohmann::json report = nlohmann::json::parse(ours.out);
    for (const auto& drive : report["drives"]) {
      if (drive["from"] != "mount") continue;
      const std::string letter = drive["drive"];
      mapped[letter[0]] = {"folder", drive["host_folder"]};
    }
    for (auto& [letter, drive] : mapped) {
      if (c.dosbox.contains(letter)) drive.kind = c.dosbox.at(letter).kind;
    }
    EXPECT_EQ(mapped, c.dosbox) << ours.out;
  }
}

// A CD-ROM drive of the emulator: DOS makes nothing on it, and install refuses it in
// words. On a floppy drive DOS makes directories, and install installs there.
TEST_F(DosEmulatorTest, CdRomAndFloppyDrivesAreWrittenAsDosWritesThem) {
  const fs::path home = temp_.path() / "home", floppy = temp_.path() / "a";
  fs::create_directories(home / ".dosbox");
  fs::create_directories(D());
  fs::create_directories(floppy);
  WriteText(home / ".dosbox" / "dosbox-0.74-3.conf",
            "[autoexec]\nmount c \"" + C().string() + "\"\nmount d \"" + D().string() +
                "\" -t cdrom\nmount a \"" + floppy.string() + "\" -t floppy\n");
  const fs::path dist = temp_.path() / "dist";
  Distribution(dist);
  const std::map<std::string, std::string> env = {{"HOME", home.string()},
                                                  {"VIQ_DOS_CONF", scenario::kUnset}};
  const Result install = scenario::Run("install", {}, env, dist, "D:\\VIQ\n\n\n");
  EXPECT_NE((install.out + install.err).find("D: is a CD-ROM drive in the emulator"),
            std::string::npos)
      << install.out << install.err;
  EXPECT_TRUE(fs::is_empty(D()));
  const Result on_floppy = scenario::Run("install", {}, env, dist, "A:\\VIQ\n\n\n");
  EXPECT_EQ(on_floppy.exit_code, 0) << on_floppy.out << on_floppy.err;
  const Result dos = scenario::Run(
      emulator_,
      {"-noconsole", "-c", "md d:\\viq > c:\\r\\md", "-c", "md a:\\dosmade", "-c",
       "dir a:\\viq > c:\\r\\dir", "-c", "exit"},
      {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"HOME", home.string()}},
      temp_.path(), "", 60);
  ASSERT_EQ(dos.exit_code, 0) << dos.err;
  EXPECT_NE(Shown("MD").find("Unable to make"), std::string::npos) << Shown("MD");
  EXPECT_TRUE(fs::is_empty(D()));
  EXPECT_TRUE(fs::is_directory(floppy / "DOSMADE")) << "expected DOS to write on the floppy";
  EXPECT_TRUE(FilesListed(Shown("DIR")).contains("VIQ.COM")) << Shown("DIR");
}

// VIQCFG started with no directory finds the installation in a folder of the emulator's
// PATH (three levels below C:, deeper than the drives are searched), which the [autoexec]
// lines set as DOS shows it.
TEST_F(DosEmulatorTest, TheEmulatorsPathIsSearchedForTheInstallation) {
  const fs::path home = temp_.path() / "home";
  fs::create_directories(home / ".dosbox");
  WriteText(home / ".dosbox" / "dosbox-0.74-3.conf",
            "[autoexec]\nmount c \"" + C().string() + "\"\npath C:\\TOOLS\\DOS\\VIQ;%PATH%\n");
  const std::map<std::string, std::string> env = {{"HOME", home.string()},
                                                  {"VIQ_DOS_CONF", scenario::kUnset}};
  const fs::path dist = temp_.path() / "dist";
  Distribution(dist);
  fs::create_directories(C() / "TOOLS" / "DOS");
  const Result install = scenario::Run("install", {}, env, dist, "C:\\TOOLS\\DOS\\VIQ\n\n\n");
  ASSERT_EQ(install.exit_code, 0) << install.out << install.err;
  fs::create_directories(C() / "EDIT");
  WriteText(C() / "EDIT" / "Q.EXE", "stand-in editor\r\n");
  WriteText(temp_.path() / "script.txt",
            "click 65 95\nclick 320 300\nclick 100 40\ntype txt\nkey enter\n"
            "type C:\\EDIT\\Q.EXE\nkey enter\nclick 540 40\nclick 175 435\n");
  std::map<std::string, std::string> config_env = env;
  config_env["VIQ_VIDEO"] = "headless";
  config_env["VIQ_SCRIPT"] = (temp_.path() / "script.txt").string();
  const fs::path elsewhere = temp_.path() / "elsewhere";
  fs::create_directories(elsewhere);
  const Result config = scenario::Run("VIQCFG", {}, config_env, elsewhere);
  ASSERT_EQ(config.exit_code, 0) << config.err;

  // DOS as the user starts it, with the same configuration.
  const Result dos = scenario::Run(
      emulator_,
      {"-noconsole", "-c", "PATH > C:\\R\\PATH", "-c",
       "TYPE C:\\TOOLS\\DOS\\VIQ\\VIQ_VIEW.DAT > C:\\R\\VIEW", "-c", "exit"},
      {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"HOME", home.string()}},
      elsewhere, "", 60);
  ASSERT_EQ(dos.exit_code, 0) << dos.err;
  EXPECT_TRUE(Shown("PATH").starts_with("PATH=C:\\TOOLS\\DOS\\VIQ;Z:\\")) << Shown("PATH");
  EXPECT_NE(Shown("VIEW").find("TXTC:\\EDIT\\Q.EXE\r\n"), std::string::npos) << Shown("VIEW");
}

}  // namespace
