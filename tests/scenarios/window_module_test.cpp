// The window module and the program that opens it: a module built otherwise than the
// program (another version, or one that names none) is refused with the first start-up
// refusal and a hint that names both; the module built with the program takes nothing
// from the program and gives it only its two entry points.
#include "platform/backend/window_module.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "scenario.h"

namespace {

namespace fs = std::filesystem;

const fs::path kBin = VIQ_BIN_DIR;

struct StubCase {
  const char* module;  // a stub built by the tests, in the tests' build folder
  std::string hint;    // what the hint says after the module's place
};

TEST(WindowModule, OneBuiltOtherwiseIsRefusedFirstWithBothVersionsInWords) {
  const std::string ours = platform::backend::WindowModuleVersion();
  ASSERT_TRUE(ours.starts_with(std::string(platform::kVersion) + ", window interface " +
                               std::to_string(platform::backend::kInterfaceRevision) +
                               " (Picture "))
      << ours;
  const std::string other_sizes = std::string(platform::kVersion) + ", window interface " +
                                  std::to_string(platform::backend::kInterfaceRevision) +
                                  " (Picture 1, Pointer 1, KeyPress 1, WindowOptions 1 bytes)";
  const StubCase cases[] = {
      {VIQ_STUB_OTHER_VERSION,
       " is of another version (0.9.9, window interface 0) than this VIQCFG (" + ours + ")"},
      {VIQ_STUB_OTHER_SIZES,
       " is of another version (" + other_sizes + ") than this VIQCFG (" + ours + ")"},
      {VIQ_STUB_NO_VERSION, " names no version: it was not built with this VIQCFG (" + ours + ")"},
  };
  for (const StubCase& stub : cases) {
    SCOPED_TRACE(stub.module);
    scenario::TempDir dir;
    fs::copy_file(kBin / "VIQCFG", dir.path() / "VIQCFG");
    fs::copy_file(stub.module, dir.path() / platform::backend::kWindowModuleFile);
    fs::create_directory(dir.path() / "drive");
    const std::string module = (dir.path() / platform::backend::kWindowModuleFile).string();
    const scenario::Result run =
        scenario::Run((dir.path() / "VIQCFG").string(), {"D:\\"},
                      {{"VIQ_VIDEO", "sdl"}, {"VIQ_DRIVE_D", (dir.path() / "drive").string()}},
                      dir.path(), "", 20);
    EXPECT_EQ(run.exit_code, 1) << "99: the stub's backend was made: " << run.err;
    EXPECT_EQ(run.out, "Error registering EGAVGA Driver\n");
    EXPECT_EQ(run.err, "VIQCFG: the window backend cannot be loaded: " + module + stub.hint +
                           " (reinstall the program, or start VIQCFG from its build directory), "
                           "or run without a window: VIQ_VIDEO=headless VIQ_SCRIPT=FILE VIQCFG "
                           "DIR (see VIQCFG --help)\n");
  }
}

// The dynamic symbols of `file` that `nm` lists with `options`, demangled, one a line.
std::string DynamicSymbols(const fs::path& file, const std::string& options) {
  const std::string command = "nm -D -C " + options + " '" + file.string() + "' 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string text;
  char buffer[4096];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) text += buffer;
  return text;
}

TEST(WindowModule, TakesNothingFromTheProgramAndTheProgramExportsNothingOfThePlatform) {
  const fs::path module = kBin / platform::backend::kWindowModuleFile;
  const std::string imports = DynamicSymbols(module, "--undefined-only");
  ASSERT_NE(imports.find("SDL_"), std::string::npos) << "expected nm's list, got: " << imports;
  EXPECT_EQ(imports.find("platform::"), std::string::npos) << imports;
  const std::string exports = DynamicSymbols(module, "--defined-only --extern-only");
  EXPECT_NE(exports.find(" T viq_window_version\n"), std::string::npos) << exports;
  EXPECT_NE(exports.find(" T viq_window_backend\n"), std::string::npos) << exports;
  EXPECT_EQ(exports.find("platform::"), std::string::npos) << exports;
  const std::string program = DynamicSymbols(kBin / "VIQCFG", "--defined-only");
  EXPECT_EQ(program.find("platform::"), std::string::npos) << program;
}

}  // namespace
