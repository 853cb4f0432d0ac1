// VIQCFG on Windows is a windowed program, so that a start from the desktop opens no
// console beside its window. Started from a console with no streams of its own (as a
// command prompt starts a windowed program), it still writes its usage and its refusals
// to that console; a stream it is given (a file, a pipe) keeps getting them as it is.
// Started where nobody reads its standard error, it shows a start-up refusal in a message
// box. The installer and the tools stay console programs.
// Pseudo consoles came with Windows 10 1809.
#define NTDDI_VERSION 0x0A000006
#define _WIN32_WINNT 0x0A00
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/environment.h"
#include "scenario.h"

namespace {

namespace fs = std::filesystem;

fs::path Program(const std::string& name) {
  return fs::path(VIQ_BIN_DIR) / (name + ".exe");
}

// The subsystem in the program file's header: IMAGE_SUBSYSTEM_WINDOWS_GUI or _CUI.
int SubsystemOf(const fs::path& program) {
  std::ifstream file(program, std::ios::binary);
  IMAGE_DOS_HEADER dos{};
  IMAGE_NT_HEADERS64 nt{};
  file.read(reinterpret_cast<char*>(&dos), sizeof dos);
  file.seekg(dos.e_lfanew);
  file.read(reinterpret_cast<char*>(&nt), sizeof nt);
  if (!file || dos.e_magic != IMAGE_DOS_SIGNATURE || nt.Signature != IMAGE_NT_SIGNATURE) return -1;
  return nt.OptionalHeader.Subsystem;
}

TEST(ProgramSubsystem, OnlyTheConfigurationProgramIsAWindowedProgram) {
  EXPECT_EQ(SubsystemOf(Program("VIQCFG")), IMAGE_SUBSYSTEM_WINDOWS_GUI)
      << "a start from the desktop would open a console beside the window";
  for (const char* name : {"install", "viq-mkdist", "viq-loader"}) {
    EXPECT_EQ(SubsystemOf(Program(name)), IMAGE_SUBSYSTEM_WINDOWS_CUI) << name;
  }
}

// An inheritable handle on a new file for a child's stream.
HANDLE CreateStreamFile(const fs::path& path) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Set for the run of a ProgramConsole test in its pseudo console.
constexpr wchar_t kInPseudoConsole[] = L"VIQ_TEST_IN_PSEUDO_CONSOLE";

// A console for the programs a test starts to attach to. The tests run without one, so a
// ProgramConsole test runs itself again in a console of its own: a pseudo console, which
// needs no display (a console of AllocConsole does under Wine), with its report in a file.
class ProgramConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    if (GetEnvironmentVariableW(kInPseudoConsole, nullptr, 0) == 0) return;
    screen_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ASSERT_TRUE(GetConsoleScreenBufferInfo(screen_, &info)) << "the console cannot be read";
    width_ = info.dwSize.X;
    height_ = info.dwSize.Y;
    Clear();
  }

  void TearDown() override {
    if (screen_ != INVALID_HANDLE_VALUE) CloseHandle(screen_);
  }

  // Outside the pseudo console: runs this test in one, takes its failures as this test's
  // own and returns true. Inside it: false, and the test goes on.
  bool RanInAPseudoConsole() {
    if (screen_ != INVALID_HANDLE_VALUE) return false;
    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    HANDLE input_read, input_write, output_read, output_write;
    CreatePipe(&input_read, &input_write, nullptr, 0);
    CreatePipe(&output_read, &output_write, nullptr, 0);
    HPCON console = nullptr;
    const HRESULT made =
        CreatePseudoConsole(COORD{100, 150}, input_read, output_write, 0, &console);
    CloseHandle(input_read);
    CloseHandle(output_write);
    // What the console sends its terminal is read and dropped, so that it never waits.
    std::thread drain([output_read] {
      char bytes[4096];
      DWORD got = 0;
      while (ReadFile(output_read, bytes, sizeof bytes, &got, nullptr) && got > 0) {
      }
    });
    scenario::TempDir dir;
    const fs::path report = dir.path() / "report.txt";
    HANDLE report_file = CreateStreamFile(report);
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<char> attributes(size);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdOutput = report_file;
    startup.StartupInfo.hStdError = report_file;
    startup.lpAttributeList = list;
    wchar_t own[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, own, MAX_PATH);
    const std::string filter = std::string(test.test_suite_name()) + "." + test.name();
    std::wstring line = L"\"" + std::wstring(own) + L"\" --gtest_filter=" +
                        std::wstring(filter.begin(), filter.end());
    PROCESS_INFORMATION started{};
    SetEnvironmentVariableW(kInPseudoConsole, L"1");
    const bool listed = SUCCEEDED(made) && InitializeProcThreadAttributeList(list, 1, 0, &size);
    const bool created =
        listed &&
        UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE, console,
                                  sizeof console, nullptr, nullptr) &&
        CreateProcessW(own, line.data(), nullptr, nullptr, TRUE, EXTENDED_STARTUPINFO_PRESENT,
                       nullptr, nullptr, &startup.StartupInfo, &started);
    const DWORD error = GetLastError();
    SetEnvironmentVariableW(kInPseudoConsole, nullptr);
    DWORD exit_code = 1;
    if (created) {
      if (WaitForSingleObject(started.hProcess, 120000) != WAIT_OBJECT_0) {
        TerminateProcess(started.hProcess, 137);
      }
      GetExitCodeProcess(started.hProcess, &exit_code);
      CloseHandle(started.hThread);
      CloseHandle(started.hProcess);
    }
    if (listed) DeleteProcThreadAttributeList(list);
    CloseHandle(report_file);
    if (SUCCEEDED(made)) ClosePseudoConsole(console);
    drain.join();
    CloseHandle(output_read);
    CloseHandle(input_write);
    EXPECT_TRUE(created) << "no run in a pseudo console (" << made << ", error " << error << ")";
    EXPECT_EQ(exit_code, 0u) << "in the pseudo console:\n" << scenario::ReadText(report);
    return true;
  }

  // Blanks the console and puts its cursor at the top.
  void Clear() {
    DWORD written = 0;
    FillConsoleOutputCharacterW(screen_, L' ', width_ * height_, COORD{0, 0}, &written);
    SetConsoleCursorPosition(screen_, COORD{0, 0});
  }

  // The console's lines up to its cursor, each without its trailing blanks.
  std::string Screen() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(screen_, &info);
    std::string text;
    std::vector<wchar_t> row(width_);
    for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
      DWORD got = 0;
      ReadConsoleOutputCharacterW(screen_, row.data(), width_, COORD{0, y}, &got);
      std::string line(row.begin(), row.begin() + got);
      line.erase(line.find_last_not_of(' ') + 1);
      text += line + '\n';
    }
    text.erase(text.find_last_not_of('\n') + 1);
    return text;
  }

  HANDLE screen_ = INVALID_HANDLE_VALUE;
  SHORT width_ = 0;
  SHORT height_ = 0;
};

// VIQCFG with `arguments`, without a console of its own (as a command prompt starts a
// windowed program) and with only the standard streams given (null: none); its exit code.
// `while_running` is given the process while it runs.
int RunVIQCFG(const std::string& arguments, HANDLE out, HANDLE err,
              const std::function<void(const PROCESS_INFORMATION&)>& while_running = {}) {
  std::wstring line = L"VIQCFG.exe " + std::wstring(arguments.begin(), arguments.end());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(Program("VIQCFG").c_str(), line.data(), nullptr, nullptr, TRUE,
                      DETACHED_PROCESS, nullptr, nullptr, &startup, &started)) {
    ADD_FAILURE() << "VIQCFG did not start: error " << GetLastError();
    return -1;
  }
  if (while_running) while_running(started);
  DWORD exit_code = 0;
  if (WaitForSingleObject(started.hProcess, 60000) != WAIT_OBJECT_0) {
    TerminateProcess(started.hProcess, 137);
    ADD_FAILURE() << "VIQCFG " << arguments << " still ran after 60 s";
  }
  GetExitCodeProcess(started.hProcess, &exit_code);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return static_cast<int>(exit_code);
}

TEST_F(ProgramConsole, WithoutStreamsTheUsageAndRefusalsReachTheParentsConsole) {
  if (RanInAPseudoConsole()) return;
  EXPECT_EQ(RunVIQCFG("--help", nullptr, nullptr), 0);
  const std::string help = Screen();
  EXPECT_TRUE(help.starts_with("usage: VIQCFG [--desktop] [PROGRAMDIR]\n\nChanges the file"))
      << "expected the usage in the console, got \"" << help << "\"";
  EXPECT_NE(help.find("  VIQ_VIDEO"), std::string::npos) << help;

  Clear();
  EXPECT_EQ(RunVIQCFG("--bogus C:\\VIQ\\", nullptr, nullptr), 2);
  EXPECT_TRUE(Screen().starts_with("VIQCFG: unknown option --bogus\nusage: VIQCFG"))
      << "expected the refusal in the console, got \"" << Screen() << "\"";
}

TEST_F(ProgramConsole, AGivenStreamKeepsItsFileAndOnlyAMissingOneTakesTheConsole) {
  if (RanInAPseudoConsole()) return;
  scenario::TempDir dir;
  const fs::path out_file = dir.path() / "out.txt";
  const fs::path err_file = dir.path() / "err.txt";
  struct Case {
    const char* arguments;
    bool out_given, err_given;
    int exit_code;
    const char* in_file;     // how the given stream's file begins ("": nothing written to it)
    const char* on_console;  // how the console begins ("": nothing written to it)
  };
  const Case cases[] = {
      {"--help", true, false, 0, "usage: VIQCFG [--desktop] [PROGRAMDIR]\n\nChanges", ""},
      {"--bogus", true, false, 2, "", "VIQCFG: unknown option --bogus\nusage: VIQCFG"},
      {"--bogus", false, true, 2, "VIQCFG: unknown option --bogus\nusage: VIQCFG", ""},
      {"--version", false, true, 0, "", "VIQCFG "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.arguments) + (c.out_given ? ", output to a file" : "") +
                 (c.err_given ? ", errors to a file" : ""));
    const fs::path& given_file = c.out_given ? out_file : err_file;
    HANDLE file = CreateStreamFile(given_file);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    Clear();
    EXPECT_EQ(RunVIQCFG(c.arguments, c.out_given ? file : nullptr, c.err_given ? file : nullptr),
              c.exit_code);
    CloseHandle(file);
    const std::string written = scenario::ReadText(given_file);
    if (*c.in_file == '\0') {
      EXPECT_EQ(written, "");
    } else {
      EXPECT_TRUE(written.starts_with(c.in_file)) << "the file holds \"" << written << "\"";
    }
    EXPECT_EQ(written.find('\r'), std::string::npos) << "expected \"\\n\" line ends in the file";
    const std::string shown = Screen();
    if (*c.on_console == '\0') {
      EXPECT_EQ(shown, "");
    } else {
      EXPECT_TRUE(shown.starts_with(c.on_console)) << "the console shows \"" << shown << "\"";
    }
  }
}

TEST_F(ProgramConsole, ACtrlCAtTheConsoleItWasStartedFromDoesNotEndTheWindow) {
  if (RanInAPseudoConsole()) return;
  scenario::TempDir dir;
  scenario::MakeDistribution(dir.path());
  // A window that shows nothing and gets no input: VIQCFG waits in its menu.
  platform::environment::Set("VIQ_DRIVE_D", scenario::Utf8(dir.path()));
  platform::environment::Set("VIQ_VIDEO", "sdl");
  platform::environment::Set("SDL_VIDEODRIVER", "dummy");
  bool outlived = false;
  RunVIQCFG("D:\\", nullptr, nullptr, [&](const PROCESS_INFORMATION& started) {
    ASSERT_EQ(WaitForSingleObject(started.hProcess, 1500), WAIT_TIMEOUT) << Screen();
    SetConsoleCtrlHandler(nullptr, TRUE);  // not for this test
    GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    outlived = WaitForSingleObject(started.hProcess, 2000) == WAIT_TIMEOUT;
    TerminateProcess(started.hProcess, 0);
  });
  SetConsoleCtrlHandler(nullptr, FALSE);
  platform::environment::Unset("VIQ_DRIVE_D");
  platform::environment::Unset("SDL_VIDEODRIVER");
  EXPECT_TRUE(outlived) << "expected VIQCFG to go on after a Ctrl-C at the console";
}

// The message boxes of a refusal when nobody reads standard error: the test has no
// console, so that VIQCFG has none to attach to (as when it is started from the desktop).
class Refusal : public ::testing::Test {
 protected:
  void SetUp() override {
    FreeConsole();
    // A message box needs a display (under Wine, an X display).
    HWND window =
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    if (window == nullptr) GTEST_SKIP() << "no window can be made here: set DISPLAY";
    DestroyWindow(window);
    // No window library can start: SDL is asked for a video driver it does not have.
    video_ = platform::environment::Get("VIQ_VIDEO");
    platform::environment::Set("VIQ_VIDEO", "sdl");
    platform::environment::Set("SDL_VIDEODRIVER", "viq-none");
  }
  void TearDown() override {
    if (video_) {
      platform::environment::Set("VIQ_VIDEO", *video_);
    } else {
      platform::environment::Unset("VIQ_VIDEO");
    }
    platform::environment::Unset("SDL_VIDEODRIVER");
  }

  std::optional<std::string> video_;
};

struct Search {
  DWORD process;
  HWND found = nullptr;
};

// A top-level window of the process `process` titled "VIQCFG", or null.
HWND BoxOf(DWORD process) {
  Search search{process};
  EnumWindows(
      [](HWND window, LPARAM lparam) -> BOOL {
        auto& search = *reinterpret_cast<Search*>(lparam);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        wchar_t title[16] = {};
        GetWindowTextW(window, title, 16);
        if (owner != search.process || std::wstring(title) != L"VIQCFG") return TRUE;
        search.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

TEST_F(Refusal, IsShownInAMessageBoxOnlyWhereStandardErrorReachesNobody) {
  std::string shown;
  EXPECT_EQ(RunVIQCFG("C:\\VIQ\\", nullptr, nullptr,
                      [&](const PROCESS_INFORMATION& started) {
                        HWND box = nullptr;
                        for (int i = 0; i < 300 && box == nullptr; ++i) {
                          if (WaitForSingleObject(started.hProcess, 100) == WAIT_OBJECT_0) return;
                          box = BoxOf(started.dwProcessId);
                        }
                        ASSERT_NE(box, nullptr) << "no message box came up";
                        wchar_t text[512] = {};
                        GetDlgItemTextW(box, 0xFFFF, text, 512);  // a message box's text
                        for (const wchar_t* c = text; *c != 0; ++c) shown += static_cast<char>(*c);
                        PostMessageW(box, WM_COMMAND, IDOK, 0);
                      }),
            0);
  EXPECT_TRUE(shown.starts_with("the window library cannot start on this display"))
      << "the box says \"" << shown << "\"";
  EXPECT_NE(shown.find("VIQ_VIDEO=headless"), std::string::npos) << shown;

  // Standard error given: the refusal goes there alone, and the program ends by itself.
  scenario::TempDir dir;
  const fs::path err_file = dir.path() / "err.txt";
  HANDLE err = CreateStreamFile(err_file);
  ASSERT_NE(err, INVALID_HANDLE_VALUE);
  bool boxed = false;
  EXPECT_EQ(RunVIQCFG("C:\\VIQ\\", nullptr, err,
                      [&](const PROCESS_INFORMATION& started) {
                        while (WaitForSingleObject(started.hProcess, 100) == WAIT_TIMEOUT) {
                          if (HWND box = BoxOf(started.dwProcessId)) {
                            boxed = true;
                            PostMessageW(box, WM_COMMAND, IDOK, 0);
                          }
                        }
                      }),
            0);
  CloseHandle(err);
  EXPECT_FALSE(boxed) << "a message box came up although standard error was given";
  EXPECT_TRUE(scenario::ReadText(err_file).starts_with("VIQCFG: the window library cannot start"))
      << scenario::ReadText(err_file);
}

// Started from the desktop (no console, no streams), a failure before the menu is shown
// in the window until the user clicks, as with --desktop: nobody would see it otherwise.
TEST(FromTheDesktop, AFailureIsShownInTheWindowWhereStandardErrorReachesNobody) {
  FreeConsole();
  scenario::TempDir drive;
  fs::create_directories(drive.path() / "EMPTY");
  const fs::path box = drive.path() / "box.png";
  scenario::WriteText(drive.path() / "script.txt", "shot " + box.string() + "\nclick 320 240\n");
  platform::environment::Set("VIQ_VIDEO", "headless");
  platform::environment::Set("VIQ_DRIVE_C", drive.path().string());
  platform::environment::Set("VIQ_SCRIPT", (drive.path() / "script.txt").string());
  EXPECT_EQ(RunVIQCFG("C:\\EMPTY\\", nullptr, nullptr), 2);
  EXPECT_TRUE(fs::exists(box)) << "expected the failure shown in the window";

  // Standard error given: the failure is told there, and the program ends at once.
  fs::remove(box);
  const fs::path err_file = drive.path() / "err.txt";
  HANDLE err = CreateStreamFile(err_file);
  ASSERT_NE(err, INVALID_HANDLE_VALUE);
  EXPECT_EQ(RunVIQCFG("C:\\EMPTY\\", nullptr, err), 2);
  CloseHandle(err);
  EXPECT_FALSE(fs::exists(box)) << "expected no wait for a click";
  EXPECT_TRUE(scenario::ReadText(err_file).starts_with("Runtime error 2 at "))
      << scenario::ReadText(err_file);
  for (const char* name : {"VIQ_VIDEO", "VIQ_DRIVE_C", "VIQ_SCRIPT"}) {
    platform::environment::Unset(name);
  }
}

}  // namespace
