// The installer at a Windows console, as its user sees it: a pseudo console made for the
// test, keys written into its input, what it shows read from its output, and the
// console's screen read back at the end by the shell that ran the installer in it
// (viq-test-console-shell). The pages come in their colours (the console's
// virtual-terminal mode on), typed lines reach the installer, Ctrl-Z then Enter at a
// question ends the input, and Ctrl-C or Ctrl-Break at a question ends the installer with
// the console's own colours given back.
#define _WIN32_WINNT 0x0A00
#define NTDDI_VERSION 0x0A000006  // pseudo consoles
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/host/host_places.h"
#include "tests/scenarios/install_scenario.h"

namespace install_test {
namespace {

// A pseudo console of 80 x 25 and what it has shown so far.
class PseudoConsole {
 public:
  PseudoConsole() {
    HANDLE console_input = nullptr, console_output = nullptr;
    if (!CreatePipe(&console_input, &keys_, nullptr, 0) ||
        !CreatePipe(&shown_pipe_, &console_output, nullptr, 0)) {
      return;
    }
    if (FAILED(CreatePseudoConsole(COORD{80, 25}, console_input, console_output, 0, &console_))) {
      console_ = nullptr;
    }
    CloseHandle(console_input);
    CloseHandle(console_output);
    reader_ = std::thread([this] {
      char buffer[4096];
      DWORD got = 0;
      while (ReadFile(shown_pipe_, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        std::lock_guard lock(mutex_);
        shown_.append(buffer, got);
        arrived_.notify_all();
      }
    });
  }
  ~PseudoConsole() {
    Close();
    CloseHandle(keys_);
    CloseHandle(shown_pipe_);
  }
  PseudoConsole(const PseudoConsole&) = delete;
  PseudoConsole& operator=(const PseudoConsole&) = delete;

  HPCON Handle() const { return console_; }

  // Closes the console (its programs end with it) and takes the last it showed.
  void Close() {
    if (console_ != nullptr) ClosePseudoConsole(console_);
    console_ = nullptr;
    if (reader_.joinable()) reader_.join();
  }

  void Type(const std::string& keys) {
    DWORD written = 0;
    WriteFile(keys_, keys.data(), static_cast<DWORD>(keys.size()), &written, nullptr);
  }

  // Waits until `text` is shown after `from` (the console's cursor and line sequences
  // left out), for up to 30 s and no more than a second after `program` has ended; gives
  // where it ends.
  std::optional<size_t> WaitFor(const std::string& text, size_t from, HANDLE program) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point give_up = Clock::now() + std::chrono::seconds(30);
    std::optional<Clock::time_point> ended;
    std::unique_lock lock(mutex_);
    while (Clock::now() < give_up && (!ended || Clock::now() < *ended + std::chrono::seconds(1))) {
      const std::string seen = Text(shown_);
      const size_t at = from <= seen.size() ? seen.find(text, from) : std::string::npos;
      if (at != std::string::npos) return at + text.size();
      arrived_.wait_for(lock, std::chrono::milliseconds(100));
      if (!ended && WaitForSingleObject(program, 0) == WAIT_OBJECT_0) ended = Clock::now();
    }
    return std::nullopt;
  }

  std::string Shown() {
    std::lock_guard lock(mutex_);
    return shown_;
  }

  // What the console showed without its sequences other than colours and clears: the
  // console writes its own sequences to move the cursor, show and hide it, and erase lines.
  static std::string Text(const std::string& shown) {
    std::string text;
    for (size_t at = 0; at < shown.size();) {
      if (shown.compare(at, 2, "\x1b[") != 0) {
        text += shown[at++];
        continue;
      }
      const size_t end = shown.find_first_not_of("0123456789;?", at + 2);
      if (end == std::string::npos) break;
      if (std::string_view("mJH").find(shown[end]) != std::string_view::npos) {
        text += shown.substr(at, end + 1 - at);  // colours and clears
      }
      // The console moves the cursor over the spaces it shows.
      if (shown[end] == 'C') text.append(end == at + 2 ? 1 : std::stoul(shown.substr(at + 2)), ' ');
      at = end + 1;
    }
    return text;
  }

 private:
  HPCON console_ = nullptr;
  HANDLE keys_ = nullptr;        // the console's input: what is typed
  HANDLE shown_pipe_ = nullptr;  // the console's output: what it shows
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string shown_;
};

// Interrupts, sent by the console's shell to every program at the console.
const std::string kCtrlC = "ctrl-c";
const std::string kCtrlBreak = "ctrl-break";

// One step of a session: when `cue` is shown, `keys` are typed (or an interrupt is sent).
// An `awaited` step's keys are awaited: the program is still running a second after the
// cue was shown.
struct Step {
  std::string cue, keys;
  bool awaited = false;
};

// The program a session runs at the console, and how: the installer in C:\DIST, with the
// console's shell still at the console (as a command prompt is) unless it is `alone` there
// (as a program started from the desktop is).
struct Start {
  std::string program = "install";
  std::vector<std::string> arguments = {};
  std::string directory = "DIST";  // under C:
  bool alone = false;
};

// What the shell's report gives: the installer's exit code, the console's colours before
// and after it, its screen's mode, and the rows the screen held at the end.
struct ConsoleEnd {
  std::optional<bool> sent;  // whether the console sent the interrupt, when there was one
  std::optional<unsigned long> exit_code;
  unsigned long own = 0, after = 0, mode = 0;
  std::vector<std::pair<unsigned long, std::string>> rows;  // colours, text
  std::string shown;                                        // everything the console showed
  std::string report;  // empty when the shell wrote none (it was ended with the console)

  // The colours of the screen's row that holds `text`, if one does.
  std::optional<unsigned long> ColoursOf(const std::string& text) const {
    for (const auto& [colours, row] : rows) {
      if (row.find(text) != std::string::npos) return colours;
    }
    return std::nullopt;
  }
};

ConsoleEnd ReadReport(const fs::path& file) {
  ConsoleEnd end;
  end.report = ReadBytes(file);
  std::istringstream lines(end.report);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t bar = line.find('|');
    if (bar != std::string::npos) {
      end.rows.emplace_back(std::stoul(line.substr(0, bar), nullptr, 16), line.substr(bar + 1));
      continue;
    }
    const size_t space = line.find(' ');
    const std::string name = line.substr(0, space);
    const unsigned long value = std::stoul(line.substr(space + 1), nullptr, 16);
    if (name == "sent") end.sent = value != 0;
    if (name == "exit") end.exit_code = value;
    if (name == "own") end.own = value;
    if (name == "after") end.after = value;
    if (name == "mode") end.mode = value;
  }
  return end;
}

// Whether the test runs under Wine, whose pseudo console ends itself when Ctrl-C is typed
// into it, before any program's Ctrl-C handler has run, and takes the programs at it with
// it or leaves them hanging.
bool UnderWine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

class InstallConsoleTest : public InstallScenario {
 protected:
  // Runs the installer in C:\DIST at a fresh pseudo console through the session's steps,
  // then waits for it to end.
  ConsoleEnd AtConsole(const std::vector<Step>& steps, const Start& start = {}) {
    ConsoleEnd end;
    PseudoConsole console;
    if (console.Handle() == nullptr) {
      ADD_FAILURE() << "expected a pseudo console, got none";
      return end;
    }
    const fs::path report = Root() / "console-report.txt";
    const std::wstring interrupt_name = L"viq-test-interrupt-" +
                                        std::to_wstring(GetCurrentProcessId()) + L"-" +
                                        std::to_wstring(++sessions_);
    const HANDLE interrupt = CreateEventW(nullptr, TRUE, FALSE, interrupt_name.c_str());
    const fs::path program = fs::path(VIQ_BIN_DIR) / platform::host::ProgramFileName(start.program);
    const bool breaks = std::any_of(steps.begin(), steps.end(),
                                    [](const Step& step) { return step.keys == kCtrlBreak; });
    std::wstring command_line = L"\"" + fs::path(VIQ_TEST_CONSOLE_SHELL).wstring() + L"\" \"" +
                                report.wstring() + L"\" " + interrupt_name +
                                (start.alone ? L" alone "
                                 : breaks    ? L" ctrl-break "
                                             : L" ctrl-c ") +
                                program.wstring();
    for (const std::string& argument : start.arguments) {
      command_line += L" " + fs::path(argument).wstring();
    }
    std::wstring environment = Environment();

    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<char> list_space(size);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_space.data());
    InitializeProcThreadAttributeList(list, 1, 0, &size);
    HPCON handle = console.Handle();
    UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE, handle, sizeof handle,
                              nullptr, nullptr);
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.lpAttributeList = list;
    // The shell gets no standard handles of the test's (it opens the console's own), and
    // it and the installer are in a job that ends them with the test.
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    PROCESS_INFORMATION shell{};
    const std::wstring directory = (C() / start.directory).wstring();
    const BOOL started =
        CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE,
                       EXTENDED_STARTUPINFO_PRESENT | CREATE_UNICODE_ENVIRONMENT | CREATE_SUSPENDED,
                       environment.data(), directory.c_str(), &startup.StartupInfo, &shell);
    DeleteProcThreadAttributeList(list);
    if (!started) {
      ADD_FAILURE() << "expected the console's shell started, got error " << GetLastError();
      CloseHandle(interrupt);
      return end;
    }
    const HANDLE job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    AssignProcessToJobObject(job, shell.hProcess);
    ResumeThread(shell.hThread);

    size_t at = 0;
    for (const Step& step : steps) {
      const std::optional<size_t> shown = console.WaitFor(step.cue, at, shell.hProcess);
      if (!shown) {
        ADD_FAILURE() << "expected \"" << step.cue << "\" shown, got "
                      << Shown(PseudoConsole::Text(console.Shown()).substr(at));
        break;
      }
      at = *shown;
      if (step.awaited && WaitForSingleObject(shell.hProcess, 1000) == WAIT_OBJECT_0) {
        ADD_FAILURE() << "expected the program to wait for a key after \"" << step.cue
                      << "\", it ended: " << Shown(PseudoConsole::Text(console.Shown()));
        break;
      }
      if (step.keys == kCtrlC || step.keys == kCtrlBreak) {
        SetEvent(interrupt);
      } else {
        console.Type(step.keys);
      }
    }
    if (WaitForSingleObject(shell.hProcess, 30000) != WAIT_OBJECT_0) {
      ADD_FAILURE() << "expected " << start.program
                    << " to end, it went on: " << Shown(PseudoConsole::Text(console.Shown()));
      TerminateJobObject(job, 1);
      WaitForSingleObject(shell.hProcess, INFINITE);
    }
    CloseHandle(job);
    CloseHandle(shell.hProcess);
    CloseHandle(shell.hThread);
    CloseHandle(interrupt);
    console.Close();
    if (fs::exists(report)) {
      end = ReadReport(report);
    } else {
      ADD_FAILURE() << "expected the shell's report of the console";
    }
    end.shown = console.Shown();
    return end;
  }

 private:
  // The test's environment without its VIQ_ variables, and C: mapped; sorted, as Windows
  // keeps an environment block.
  std::wstring Environment() const {
    std::vector<std::wstring> entries;
    wchar_t* block = GetEnvironmentStringsW();
    for (const wchar_t* entry = block; *entry != L'\0'; entry += wcslen(entry) + 1) {
      const std::wstring text = entry;
      if (text.rfind(L"VIQ_", 0) != 0) entries.push_back(text);
    }
    FreeEnvironmentStringsW(block);
    entries.push_back(L"VIQ_DRIVE_C=" + C().wstring());
    std::sort(entries.begin(), entries.end());
    std::wstring environment;
    for (const std::wstring& entry : entries) environment += entry + L'\0';
    return environment + L'\0';
  }

  int sessions_ = 0;
};

constexpr unsigned long kWhiteOnBlue =
    FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE | FOREGROUND_INTENSITY | BACKGROUND_BLUE;
const std::string kArchiveLine = "Enter the directory in which you keep your archive programs";
const std::string kFourDosLine = "4DOS is not your command processor";
const std::string kHintLine = "Type VIQ <ENTER> at the prompt to start VIQ";

// Whether the console's screen holds the installer's ANSI sequences as text although its
// virtual-terminal mode is on: Wine's console hands them on to the pseudo console's
// output as they come but does not read them itself, so its screen has no colours to
// read back.
bool ScreenKeepsSequencesAsText(const ConsoleEnd& end) {
  return std::any_of(end.rows.begin(), end.rows.end(),
                     [](const auto& row) { return row.second.find("[2J") != std::string::npos; });
}

#define SKIP_WHERE_THE_SCREEN_HAS_NO_COLOURS(end)                                            \
  if (ScreenKeepsSequencesAsText(end))                                                       \
  GTEST_SKIP() << "the console (Wine's) shows the colours on its output but keeps the ANSI " \
                  "sequences as text on its screen, so the screen's colours cannot be read back"

// A whole session typed at the console: the pages in their colours, a refused answer and
// the answer after it, and the console's own colours for what comes after the installer.
TEST_F(InstallConsoleTest, TypedAnswersReachTheInstallerAndItsPagesShowInTheirColours) {
  const ConsoleEnd end = AtConsole({{"Path :", "c:\\viq\r"},
                                    {"Directory :", "\r"},
                                    {"PATH :", "4DOSLIST\r"},
                                    {"PRESS ENTER", "\r"},
                                    {"PATH :", "\r"}});
  EXPECT_EQ(end.exit_code, 0ul) << end.report;
  EXPECT_NE(end.mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING, 0u)
      << "expected the console's virtual-terminal mode on, got mode " << std::hex << end.mode;
  // Each page's colours and clear reach the console in one piece, as the terminal reading
  // the console is to see them: a sequence split over writes reaches it in pieces with the
  // console's own sequences between them (Wine's console shows each piece as text), and
  // the terminal shows no colour but the sequence's letters.
  for (const std::string colours : {"0;97;44", "0;97;42", "0"}) {
    EXPECT_NE(end.shown.find("\x1b[" + colours + "m\x1b[2J\x1b[H"), std::string::npos)
        << "expected the colours " << colours << " and a clear in one piece, got "
        << Shown(end.shown);
  }
  const std::string text = PseudoConsole::Text(end.shown);
  EXPECT_NE(text.find("\x1b[0;97;44m\x1b[2J\x1b[H\r\n   Welcome to"), std::string::npos)
      << Shown(text);
  EXPECT_NE(text.find("\x1b[0;97;42m\x1b[2J\x1b[H\r\n     VIQ gives you"), std::string::npos)
      << Shown(text);
  EXPECT_NE(text.find(kFourDosLine), std::string::npos) << Shown(text);
  EXPECT_NE(text.find("\x1b[0m\x1b[2J\x1b[H\r\n  " + kHintLine), std::string::npos) << Shown(text);
  // Standard error shows at the console too: the line that names the installation last.
  const std::string named = kHintLine + "\r\ninstall: the file manager is installed in C:\\VIQ\\ (";
  EXPECT_NE(text.find(named), std::string::npos) << Shown(text);
  EXPECT_TRUE(text.ends_with(")\r\n")) << Shown(text);
  EXPECT_TRUE(fs::exists(C() / "VIQ" / "VIQ.PRG"));
}

// Ctrl-Z then Enter ends the input at the question it answers and at no other: the next
// question waits for its own line.
TEST_F(InstallConsoleTest, CtrlZThenEnterEndsTheInputOfOneQuestion) {
  const ConsoleEnd end = AtConsole({{"Path :", "c:\\viq\r"},
                                    {"Directory :", "\x1a\r"},
                                    {"PATH :", "4DOSLIST\r"},
                                    {"PRESS ENTER", "\r"},
                                    {"PATH :", "\x1a\r"}});
  EXPECT_EQ(end.exit_code, 0ul) << end.report;
  const std::string text = PseudoConsole::Text(end.shown);
  EXPECT_NE(text.find(kFourDosLine), std::string::npos) << Shown(text);
  EXPECT_EQ(text.find("Editor not found"), std::string::npos)
      << "expected Ctrl-Z to end the viewer's answer, got " << Shown(text);
  EXPECT_NE(text.find(kHintLine), std::string::npos) << Shown(text);
}

// An interrupt at a question ends the installer there, and the terminal's own colours are
// the last it writes.
void ExpectEndedAtTheArchiveQuestion(const ConsoleEnd& end) {
  const std::string text = PseudoConsole::Text(end.shown);
  EXPECT_EQ(text.find(kHintLine), std::string::npos) << Shown(text);
  EXPECT_TRUE(text.ends_with("Directory : \x1b[0m"))
      << "expected the terminal's own colours written last, got " << Shown(text);
}

TEST_F(InstallConsoleTest, CtrlCAtAQuestionEndsItWithTheConsolesColoursGivenBack) {
  const ConsoleEnd end = AtConsole({{"Path :", "c:\\viq\r"}, {"Directory :", kCtrlC}});
  EXPECT_EQ(end.sent, true) << end.report;
  ExpectEndedAtTheArchiveQuestion(end);
  // 130, as a POSIX shell reports a program that Ctrl-C ended.
  EXPECT_EQ(end.exit_code, 130ul) << end.report;
}

TEST_F(InstallConsoleTest, CtrlCTypedAtAQuestionEndsItWithTheConsolesColoursGivenBack) {
  if (UnderWine()) {
    GTEST_SKIP() << "Wine's pseudo console ends itself when Ctrl-C is typed into it, before "
                    "any program's Ctrl-C handler has run";
  }
  ExpectEndedAtTheArchiveQuestion(AtConsole({{"Path :", "c:\\viq\r"}, {"Directory :", "\x03"}}));
}

TEST_F(InstallConsoleTest, CtrlBreakAtAQuestionEndsItWithTheConsolesColoursGivenBack) {
  const ConsoleEnd end = AtConsole({{"Path :", "c:\\viq\r"}, {"Directory :", kCtrlBreak}});
  if (end.sent == false) {
    GTEST_SKIP() << "the console (Wine's) does not send Ctrl-Break: GenerateConsoleCtrlEvent "
                    "refuses it";
  }
  ExpectEndedAtTheArchiveQuestion(end);
}

// The console's screen as the installer leaves it: the last page in its colours (the start
// hint in the console's own after a whole session, the archive directory's page in white
// on blue after Ctrl-C at its question), and the console's own colours in force for the
// shell.
TEST_F(InstallConsoleTest, TheScreenHoldsTheLastPageInItsColoursAndTheShellGetsItsOwn) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::string last_line;
    std::optional<unsigned long> colours;  // of the last line; the console's own if none
  };
  const Case cases[] = {
      {"a whole session",
       {{"Path :", "c:\\viq\r"}, {"Directory :", "\r"}, {"PATH :", "\r"}},
       kHintLine,
       std::nullopt},
      {"Ctrl-C", {{"Path :", "c:\\viq\r"}, {"Directory :", kCtrlC}}, kArchiveLine, kWhiteOnBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(C() / "VIQ");
    const ConsoleEnd end = AtConsole(c.steps);
    SKIP_WHERE_THE_SCREEN_HAS_NO_COLOURS(end);
    EXPECT_EQ(end.ColoursOf(c.last_line), c.colours.value_or(end.own)) << end.report;
    EXPECT_EQ(end.after, end.own) << end.report;
  }
}

// A console program alone at its console (started from the desktop: the console opened
// for it closes when it ends) that fails asks for a key before it ends, so that its
// report can be read before the window goes.
const std::string kAskForKey = "Press any key to close this window.";

TEST_F(InstallConsoleTest, AFailureAloneAtItsConsoleWaitsForAKeyBeforeTheConsoleCloses) {
  struct Case {
    const char* name;
    Start start;
    std::string report;  // part of the failure's report, shown before the question
  };
  const Case cases[] = {
      {"install where no distribution is", {"install", {}, "", true}, "VIQ.PRG"},
      {"viq-mkdist without a directory", {"viq-mkdist", {}, "", true}, "no directory given"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ConsoleEnd end = AtConsole({{kAskForKey, "x", true}}, c.start);
    EXPECT_EQ(end.exit_code, 2ul) << end.report;
    const std::string text = PseudoConsole::Text(end.shown);
    const size_t report = text.find(c.report);
    EXPECT_NE(report, std::string::npos) << Shown(text);
    EXPECT_LT(report, text.find(kAskForKey)) << Shown(text);
  }
}

// A run that succeeds alone at its console, and a failure at a console that stays (a
// command prompt's), end at once: nothing is asked.
TEST_F(InstallConsoleTest, ASuccessOrAFailureAtAConsoleThatStaysEndsWithoutAsking) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    Start start;
    unsigned long exit_code;
  };
  const Case cases[] = {
      {"install ended at its first question, alone", {{"Path :", "\r"}}, {.alone = true}, 0},
      {"viq-mkdist writing a distribution, alone", {}, {"viq-mkdist", {"NEW"}, "", true}, 0},
      {"install where no distribution is, from a shell", {}, {"install", {}, "", false}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ConsoleEnd end = AtConsole(c.steps, c.start);
    EXPECT_EQ(end.exit_code, c.exit_code) << end.report;
    EXPECT_EQ(PseudoConsole::Text(end.shown).find(kAskForKey), std::string::npos)
        << Shown(PseudoConsole::Text(end.shown));
  }
  EXPECT_TRUE(fs::exists(C() / "NEW" / "VIQ.COM"));
}

}  // namespace
}  // namespace install_test
