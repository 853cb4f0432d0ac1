// Inputs without bounds meet bounds: a script line of any length, control codes typed into
// the installer's answers, patch markers at the very end of VIQ.PRG, a distribution
// VIQ.COM too short for its slot, and a VIQ.COM far larger than a loader's segment. Each
// row is refused in words, or read only as far as it is needed; nothing is lengthened,
// made or held whole.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <stdexcept>

#include "scenario.h"
#include "tests/install/install_fixture.h"
#include "tests/support/scratch_drive.h"

namespace install_test {
namespace {

using namespace std::string_literals;  // "\0"s: literals that hold NUL bytes

const std::string kWelcome = "   Welcome to the INSTALL program of VIQ version 3.01\n";
const std::string kDamaged = "VIQ.PRG is damaged: patch markers not found\n";
// The empty answer that ends a row's run at the welcome page after its refusals.
const std::string kCancelled = "install: the installation was cancelled; nothing was installed\n";
// A sparse VIQ.COM of 3 GiB, and the address space the programs are held to beside it.
constexpr uintmax_t kHugeCom = uintmax_t{3} << 30;
constexpr char kAddressLimit[] = "--as=1073741824";

class BoundedInputsTest : public test_support::ScratchDrive {
 protected:
  fs::path C() const { return Root() / "c"; }
};

struct Row {
  const char* name;
  // Makes the files of the row under C: (which holds C:\DIST and C:\VIQ as installed).
  std::function<void(const fs::path& c)> prepare;
  // Runs the program; gives the run.
  std::function<scenario::Result(const fs::path& c)> run;
  int exit_code;
  std::string err;  // a regular expression for all of standard error
  std::string out;  // a text standard output holds ("" for none)
  // What must hold of the files afterwards.
  std::function<void(const fs::path& c)> check;
};

std::map<std::string, std::string> Drive(const fs::path& c) {
  return {{"VIQ_DRIVE_C", c.string()}, {"VIQ_VIDEO", "headless"}};
}

scenario::Result Install(const fs::path& c, const std::string& answers) {
  return scenario::Run("install", {}, Drive(c), c / "DIST", answers);
}

scenario::Result Configure(const fs::path& c, const std::string& script_file) {
  std::map<std::string, std::string> env = Drive(c);
  env["VIQ_SCRIPT"] = script_file;
  return scenario::Run("VIQCFG", {"C:\\VIQ\\"}, env, c, "", 30);
}

// `program` and its arguments held to an address space of 1 GiB (prlimit).
scenario::Result Limited(const fs::path& c, const std::string& program,
                         std::vector<std::string> arguments,
                         std::map<std::string, std::string> env = {}) {
  for (const auto& [name, value] : Drive(c)) env[name] = value;
  arguments.insert(arguments.begin(), {kAddressLimit, std::string(VIQ_BIN_DIR) + "/" + program});
  return scenario::Run("/usr/bin/prlimit", arguments, env, c, "", 60);
}

void Nothing(const fs::path&) {}

// No target directory was made.
void NoTarget(const fs::path& c) {
  EXPECT_FALSE(fs::exists(c / "V")) << "a target was made";
  EXPECT_FALSE(fs::exists(c / "NEW")) << "a target was made";
}

// The loader's memory image of the installation's VIQ.COM... as it would be for a VIQ.COM
// of 300 bytes: a 64 KiB segment that holds no 3 GiB file.
void ImageBeside(const fs::path& c) {
  std::string segment(0x10000, '\0');
  segment.replace(0x100, 300, ComBytes());
  WriteBytes(c / "parent.img", segment);
}

TEST_F(BoundedInputsTest, EachInputIsRefusedInWordsOrReadOnlyAsFarAsNeeded) {
  const std::string script = (C() / "script.txt").string();
  const bool has_dev_zero = fs::exists("/dev/zero");
  // The programs held to an address space: where prlimit runs them (not on Windows, nor
  // under sanitizers, which reserve far more address space than that).
  bool can_limit = false;
  try {
    can_limit =
        fs::exists("/usr/bin/prlimit") &&
        scenario::Run("/usr/bin/prlimit",
                      {kAddressLimit, std::string(VIQ_BIN_DIR) + "/viq-mkdist", "--version"}, {},
                      Root())
                .exit_code == 0;
  } catch (const std::runtime_error&) {
  }
  // The line a completed installation into C:\NEW ends with (a regular expression).
  const std::string kInstalledNew =
      "install: the file manager is installed in C:\\\\NEW\\\\ \\(.*NEW\\)\n";
  const Row rows[] = {
      {"a script line of 70000 characters",
       [&](const fs::path&) {
         WriteBytes(script, "move 1 1\n\ntype " + std::string(70000, 'x') + "\nclick 175 435\n");
       },
       [&](const fs::path& c) { return Configure(c, script); }, 2,
       ".*script\\.txt:3: line longer than 65536 bytes\n", "", Nothing},
      {"a script line of exactly 65536 characters",
       [&](const fs::path&) {
         WriteBytes(script, "#" + std::string(65535, 'x') + "\r\nclick 175 435\n");
       },
       [&](const fs::path& c) { return Configure(c, script); }, 0, "", "", Nothing},
      {"a script of endless bytes (/dev/zero)", Nothing,
       [&](const fs::path& c) { return Configure(c, "/dev/zero"); }, 2,
       "/dev/zero:1: line longer than 65536 bytes\n", "", Nothing},
      {"a NUL in the target path", Nothing,
       [](const fs::path& c) { return Install(c, "c:\\v\0iq\n\n\n"s); }, 0, kCancelled,
       "   Path : c:\\v^@iq\n   Path may not contain control characters, <PRESS ENTER>\a\n\n"s +
           "\f\n" + kWelcome,
       NoTarget},
      {"DEL and ESC in the target path", Nothing,
       [](const fs::path& c) { return Install(c, "c:\\v\x7fq\n\nc:\\n\x1b[A\n\n\n"); }, 0,
       kCancelled, "   Path may not contain control characters, <PRESS ENTER>\a\n", NoTarget},
      {"a tab in the archive directory", Nothing,
       [](const fs::path& c) { return Install(c, "c:\\new\nc:\\a\trc\n\n\n\n"); }, 0, kInstalledNew,
       "     Directory : c:\\a^Irc\n\f\n    Control characters are not allowed, try again     "
       "PRESS ENTER\a\a\n\n\f\n",
       [](const fs::path& c) {
         EXPECT_FALSE(fs::exists(c / "NEW" / "VIQ_ARCH.DAT")) << "an archiver list was written";
       }},
      {"a NUL in the default viewer", Nothing,
       [](const fs::path& c) { return Install(c, "c:\\new\n\nc:\\ed\0\n\n\n"s); }, 0, kInstalledNew,
       "     PATH : c:\\ed^@\n\f\n    Control characters are not allowed, try again     "
       "PRESS ENTER\a\a\n\n\f\n"s,
       [](const fs::path& c) { EXPECT_EQ(ReadBytes(c / "NEW" / "VIQ_VIEW.DAT"), "NOTHING\r\n"); }},
      {"a distribution VIQ.COM of 0 bytes",
       [](const fs::path& c) { WriteBytes(c / "DIST" / "VIQ.COM", ""); },
       [](const fs::path& c) { return Install(c, "c:\\new\n\n\n"); }, 1,
       "VIQ\\.COM is damaged: 0 bytes, too short to hold the loader path \\(223 bytes\\); "
       "nothing was installed\n",
       "", NoTarget},
      {"a distribution VIQ.COM one byte shorter than its slot",
       [](const fs::path& c) { WriteBytes(c / "DIST" / "VIQ.COM", ComBytes().substr(0, 222)); },
       [](const fs::path& c) { return Install(c, "c:\\new\n\n\n"); }, 1,
       "VIQ\\.COM is damaged: 222 bytes, .*\n", "", NoTarget},
      {"a distribution VIQ.COM that ends with its slot",
       [](const fs::path& c) { WriteBytes(c / "DIST" / "VIQ.COM", ComBytes().substr(0, 223)); },
       [](const fs::path& c) { return Install(c, "c:\\new\n\n\n"); }, 0, kInstalledNew, "",
       [](const fs::path& c) {
         EXPECT_EQ(fs::file_size(c / "NEW" / "VIQ.COM"), 223u) << "VIQ.COM was lengthened";
       }},
      {"a distribution VIQ.PRG whose table ends the file",
       [](const fs::path& c) {
         WriteBytes(c / "DIST" / "VIQ.PRG", PrgBytes().substr(0, kMarker + 60));
       },
       [](const fs::path& c) { return Install(c, "c:\\new\n\n\n"); }, 1, kDamaged, "",
       [](const fs::path& c) {
         NoTarget(c);
         EXPECT_EQ(fs::file_size(c / "DIST" / "VIQ.PRG"), kMarker + 60);
       }},
      {"an installed VIQ.PRG whose delay marker ends the file",
       [&](const fs::path& c) {
         const std::string prg = PrgBytes();
         WriteBytes(c / "VIQ" / "VIQ.PRG", prg.substr(0, prg.find("&&&&&") + 5));
         WriteBytes(script, "click 175 435\n");
       },
       [&](const fs::path& c) { return Configure(c, script); }, 1, kDamaged, "",
       [](const fs::path& c) {
         const std::string prg = PrgBytes();
         EXPECT_EQ(fs::file_size(c / "VIQ" / "VIQ.PRG"), prg.find("&&&&&") + 5)
             << "VIQ.PRG was lengthened";
       }},
      {"a 3 GiB VIQ.COM beside the loader's memory image",
       [&](const fs::path& c) {
         fs::resize_file(c / "VIQ" / "VIQ.COM", kHugeCom);
         ImageBeside(c);
         WriteBytes(script, "click 175 435\n");
       },
       [&](const fs::path& c) {
         return Limited(
             c, "VIQCFG", {"C:\\VIQ\\"},
             {{"VIQ_SCRIPT", script}, {"VIQ_PARENT_IMAGE", (c / "parent.img").string()}});
       },
       0, "", "",
       [](const fs::path& c) {
         EXPECT_EQ(ReadBytes(c / "parent.img").substr(0x100, 300), ComBytes())
             << "a memory image that is not the loader's was changed";
       }},
      {"a 3 GiB VIQ.COM for the loader",
       [](const fs::path& c) { fs::resize_file(c / "VIQ" / "VIQ.COM", kHugeCom); },
       [](const fs::path& c) { return Limited(c, "viq-loader", {(c / "VIQ").string()}); }, 1,
       "viq-loader: .*VIQ\\.COM does not fit into a segment\n", "", Nothing},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string name = row.name;
    if (!has_dev_zero && name.find("/dev/zero") != std::string::npos) continue;
    if (!can_limit && name.find("3 GiB") != std::string::npos) {
      std::cout << "skipped \"" << name << "\": the programs cannot run under prlimit here\n";
      continue;
    }
    fs::remove_all(C());
    WriteDistribution(C() / "DIST");
    WriteDistribution(C() / "VIQ");
    row.prepare(C());
    const scenario::Result run = row.run(C());
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_code, row.exit_code) << run.err;
    EXPECT_TRUE(std::regex_match(run.err, std::regex(row.err))) << "got " << Shown(run.err);
    EXPECT_NE(run.out.find(row.out), std::string::npos) << "got " << Shown(run.out);
    row.check(C());
  }
}

}  // namespace
}  // namespace install_test
