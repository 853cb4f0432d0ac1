// The installer on a terminal: every page is cleared in the colours it belongs to (white
// on blue up to the archive directory, white on green from the default viewer on, the
// terminal's own for the start hint), NO_COLOR keeps the clears and drops every colour,
// a stop after the path leaves its page as it is, and however the installer ends the
// shell after it gets the terminal's own colours back.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>

#include "platform/host/child_process.h"
#include "platform/host/host_places.h"
#include "tests/scenarios/install_scenario.h"

namespace install_test {
namespace {

const std::string kClear = "\x1b[2J\x1b[H";

struct Page {
  std::string colours;     // the parameters of the last colour sequence before the clear
  std::string first_line;  // the line after the page's leading empty line
  bool operator==(const Page&) const = default;
};

std::string ShownPages(const std::vector<Page>& pages) {
  std::string text;
  for (const Page& page : pages) text += "[" + page.colours + "] " + Shown(page.first_line) + "\n";
  return text;
}

// The pages of a terminal transcript, in their order.
std::vector<Page> Pages(const std::string& out) {
  std::vector<Page> pages;
  std::string colours;
  for (size_t at = 0; at < out.size();) {
    if (out.compare(at, kClear.size(), kClear) == 0) {
      at += kClear.size();
      const size_t text = at + (out.compare(at, 1, "\n") == 0 ? 1 : 0);
      pages.push_back({colours, out.substr(text, out.find('\n', text) - text)});
    } else if (out.compare(at, 2, "\x1b[") == 0) {
      const size_t end = out.find_first_not_of("0123456789;", at + 2);
      if (end != std::string::npos && out[end] == 'm') colours = out.substr(at + 2, end - at - 2);
      at = end == std::string::npos ? out.size() : end + 1;
    } else {
      ++at;
    }
  }
  return pages;
}

class InstallTerminalTest : public InstallScenario {
 protected:
  // Runs the installer in C:\DIST with standard output on a fresh pseudo-terminal (raw, so
  // that what the program writes arrives unchanged) and `answers` on standard input.
  InstallRun OnTerminal(const std::string& answers, std::vector<std::string> environment) {
    environment.push_back("VIQ_DRIVE_C=" + C().string());
    environment.push_back("TERM=xterm");
    InstallRun run;
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
      ADD_FAILURE() << "expected a pseudo-terminal, got none";
      return run;
    }
    // The test holds the terminal's other side open itself, so that the terminal is not
    // hung up before the installer has opened it or after it has closed it.
    const std::string slave_name = ptsname(master);
    const int slave = open(slave_name.c_str(), O_RDWR | O_NOCTTY);
    termios mode{};
    tcgetattr(slave, &mode);
    cfmakeraw(&mode);
    tcsetattr(slave, TCSANOW, &mode);
    platform::child_process::Command command;
    command.program = fs::path(VIQ_BIN_DIR) / platform::host::ProgramFileName("install");
    command.environment = environment;
    command.directory = C() / "DIST";
    command.input = answers;
    command.output_file = slave_name;
    platform::child_process::Child child(command);
    // Read while the installer runs, so that it never waits on a full terminal.
    char buffer[4096];
    bool ended = false;
    while (true) {
      pollfd ready{master, POLLIN, 0};
      if (poll(&ready, 1, 50) > 0 && (ready.revents & POLLIN)) {
        const ssize_t got = read(master, buffer, sizeof buffer);
        if (got <= 0) break;
        run.out.append(buffer, static_cast<size_t>(got));
      } else if (ended) {
        break;  // the installer has ended and everything it wrote is read
      } else {
        ended = child.Ended();
      }
    }
    const platform::child_process::Outcome outcome = child.Finish();
    close(slave);
    close(master);
    if (outcome.signal == 0) run.exit_code = outcome.exit_code;
    return run;
  }
};

const std::string kWelcomeLine = "   Welcome to the INSTALL program of VIQ version 3.01";
const std::string kArchiveLine = "     Enter the directory in which you keep your archive programs";
const std::string kViewerLine =
    "     VIQ gives you the possibility to associate a certain extension with";
const std::string kFourDosLine =
    "    4DOS is not your command processor, try again    PRESS ENTER\a\a";
const std::string kHintLine = "  Type VIQ <ENTER> at the prompt to start VIQ";

TEST_F(InstallTerminalTest, EachPageIsClearedInItsColours) {
  struct Case {
    const char* name;
    std::vector<std::string> environment;
    std::string blue, green, restored;  // the colours in force at each kind of page
  };
  const Case cases[] = {
      {"colours", {}, "0;97;44", "0;97;42", "0"},
      {"NO_COLOR", {"NO_COLOR=1"}, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(C() / "VIQ");
    const InstallRun run = OnTerminal("c:\\viq\n\n4DOSLIST\n\n\n", c.environment);
    EXPECT_EQ(run.exit_code, 0) << Shown(run.out);
    const std::vector<Page> expected = {
        {c.blue, kWelcomeLine},  {c.blue, kArchiveLine}, {c.green, kViewerLine},
        {c.green, kFourDosLine}, {c.green, kViewerLine}, {c.restored, kHintLine},
    };
    const std::vector<Page> pages = Pages(run.out);
    EXPECT_EQ(pages, expected) << "expected\n"
                               << ShownPages(expected) << "got\n"
                               << ShownPages(pages);
    // The terminal shows standard error too: the line that names the installation follows.
    EXPECT_TRUE(run.out.ends_with(kClear + "\n" + kHintLine +
                                  "\ninstall: the file manager is installed in C:\\VIQ\\ (" +
                                  (C() / "VIQ").string() + ")\n"))
        << "expected the hint and the installation's line last, got "
        << Shown(run.out.substr(run.out.size() - 120));
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\a'), 2);
    if (c.blue.empty()) {
      EXPECT_EQ(run.out.find("\x1b[0"), std::string::npos)
          << "expected no colour sequence with NO_COLOR, got " << Shown(run.out);
    }
  }
}

// The stop for want of space ends on the blue page it wrote: the page stays as it is and no
// hint follows; only the terminal's own colours are put back for the shell.
TEST_F(InstallTerminalTest, AStopAfterThePathLeavesItsPageAsItIs) {
  const InstallRun run = OnTerminal("q:\\viq\n", {});
  EXPECT_EQ(run.exit_code, 1) << Shown(run.out);
  const std::vector<Page> expected = {{"0;97;44", kWelcomeLine},
                                      {"0;97;44", "   Not enough disk space on target drive.\a"}};
  const std::vector<Page> pages = Pages(run.out);
  EXPECT_EQ(pages, expected) << "expected\n"
                             << ShownPages(expected) << "got\n"
                             << ShownPages(pages);
  EXPECT_TRUE(
      run.out.ends_with("\a\n   You need at least 225 Kb free disk space.\n\x1b[0m"
                        "install: Q: is no drive here; map it to a folder with "
                        "VIQ_DRIVE_Q=FOLDER or your DOS emulator's mount line (see "
                        "install --help)\n"))
      << "expected nothing after the notice but the terminal's own colours for the shell and "
         "the reason, got "
      << Shown(run.out.substr(run.out.size() - 60));
}

// The colours and attributes in force at the end of a terminal transcript, as the SGR
// sequences in it leave them: "" for the terminal's own, else the parameters that differ
// from them ("97;44" for bright white on blue).
struct Attributes {
  int foreground = -1, background = -1;
  std::set<int> set;  // bold, underline, reverse, ...
  std::string Shown() const {
    std::string text;
    for (int attribute : set) text += std::to_string(attribute) + ";";
    if (foreground >= 0) text += std::to_string(foreground) + ";";
    if (background >= 0) text += std::to_string(background) + ";";
    if (!text.empty()) text.pop_back();
    return text;
  }
  void Apply(const std::string& parameters) {
    std::vector<int> numbers;
    size_t at = 0;
    while (at <= parameters.size()) {
      const size_t end = std::min(parameters.find(';', at), parameters.size());
      numbers.push_back(end == at ? 0 : std::stoi(parameters.substr(at, end - at)));
      at = end + 1;
    }
    for (int n : numbers) {
      if (n == 0) {
        *this = Attributes{};
      } else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) {
        foreground = n;
      } else if ((n >= 40 && n <= 47) || (n >= 100 && n <= 107)) {
        background = n;
      } else if (n == 39) {
        foreground = -1;
      } else if (n == 49) {
        background = -1;
      } else if (n >= 1 && n <= 9) {
        set.insert(n);
      } else if (n >= 21 && n <= 29) {
        set.erase(n == 22 ? 1 : n - 20);
        if (n == 22) set.erase(2);
      }
    }
  }
};

// The attributes after each SGR sequence of `out`, in order.
std::vector<std::string> AttributeSteps(const std::string& out) {
  std::vector<std::string> steps;
  Attributes attributes;
  for (size_t at = out.find("\x1b["); at != std::string::npos; at = out.find("\x1b[", at + 1)) {
    const size_t end = out.find_first_not_of("0123456789;", at + 2);
    if (end == std::string::npos || out[end] != 'm') continue;
    attributes.Apply(out.substr(at + 2, end - at - 2));
    steps.push_back(attributes.Shown());
  }
  return steps;
}

// How a run on a terminal ends, and what the terminal shows the shell afterwards.
struct TerminalEnd {
  int exit_code = -1;  // when it exited
  int signal = 0;      // when a signal ended it
  std::string out;     // everything written to the terminal
  // The status a shell reports for it ($?): the exit code, or 128 and the signal's number.
  int ShellStatus() const { return signal != 0 ? 128 + signal : exit_code; }
  bool line_mode = false;  // the terminal reads lines again (ICANON) after the installer
};

// Keys typed at the terminal once `cue` has been written (and the keys of the step
// before it have been typed).
struct Typed {
  std::string cue;
  std::string keys;
};

// Runs the installer in C:\DIST on a fresh pseudo-terminal that is its controlling
// terminal (standard output and error; output arrives unchanged, input is not echoed).
// Standard input is a pipe with `answers` on it, or, with `typed`, the terminal itself,
// which gets the keys of each step once its cue has been written. When `cue` is given,
// waits until it has been written and then does `interrupt` (to the terminal's other side
// and the installer's pid); the pipe is closed after it, so the input ends there. Started
// with fork, not with the process service: it needs a session of its own whose
// controlling terminal is the fresh one, and an input that stays open until the cue,
// which no other caller needs and Windows has no counterpart of.
TerminalEnd OnControllingTerminal(const fs::path& drive, const std::string& answers,
                                  std::vector<std::string> environment, const std::string& cue,
                                  const std::function<void(int master, pid_t child)>& interrupt,
                                  const std::vector<Typed>& typed = {}) {
  environment.push_back("VIQ_DRIVE_C=" + drive.string());
  environment.push_back("TERM=xterm");
  const std::string program =
      (fs::path(VIQ_BIN_DIR) / platform::host::ProgramFileName("install")).string();
  const fs::path directory = drive / "DIST";
  TerminalEnd end;
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    ADD_FAILURE() << "expected a pseudo-terminal, got none";
    return end;
  }
  const std::string slave_name = ptsname(master);
  const int slave = open(slave_name.c_str(), O_RDWR | O_NOCTTY);
  termios mode{};
  tcgetattr(slave, &mode);
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOCTL);
  mode.c_lflag |= ISIG | ICANON;
  tcsetattr(slave, TCSANOW, &mode);
  int input[2];
  if (pipe(input) != 0) {
    ADD_FAILURE() << "expected a pipe";
    return end;
  }
  const bool keys = !typed.empty();
  const pid_t child = fork();
  if (child == 0) {
    setsid();  // a session of its own, whose controlling terminal is the fresh one
    const int terminal = open(slave_name.c_str(), O_RDWR);
    if (terminal < 0 || ioctl(terminal, TIOCSCTTY, 0) != 0 || chdir(directory.c_str()) != 0) {
      _exit(126);
    }
    dup2(keys ? terminal : input[0], 0);
    dup2(terminal, 1);
    dup2(terminal, 2);
    close(input[1]);
    std::vector<char*> env;
    for (std::string& entry : environment) env.push_back(entry.data());
    env.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    execve(program.c_str(), argv, env.data());
    _exit(127);
  }
  close(input[0]);
  if (write(input[1], answers.data(), answers.size()) != static_cast<ssize_t>(answers.size())) {
    ADD_FAILURE() << "expected the answers written";
  }
  bool cued = cue.empty();
  if (cued) close(input[1]);
  size_t step = 0;
  size_t seen = 0;  // the output up to here has been looked at for the next step's cue
  char buffer[4096];
  int status = 0;
  bool ended = false;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < give_up) {
    pollfd ready{master, POLLIN, 0};
    if (poll(&ready, 1, 20) > 0 && (ready.revents & POLLIN)) {
      const ssize_t got = read(master, buffer, sizeof buffer);
      if (got <= 0) break;
      end.out.append(buffer, static_cast<size_t>(got));
      if (!cued && end.out.find(cue) != std::string::npos) {
        cued = true;
        interrupt(master, child);
        close(input[1]);
      }
      while (step < typed.size()) {
        const size_t at = end.out.find(typed[step].cue, seen);
        if (at == std::string::npos) break;
        seen = at + typed[step].cue.size();
        const std::string& k = typed[step++].keys;
        if (write(master, k.data(), k.size()) != static_cast<ssize_t>(k.size())) {
          ADD_FAILURE() << "expected the keys typed";
        }
      }
    } else if (ended) {
      break;
    } else {
      ended = waitpid(child, &status, WNOHANG) == child;
    }
  }
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    ADD_FAILURE() << "expected the installer to end, it went on: " << Shown(end.out);
  }
  if (!cued) close(input[1]);
  termios after{};
  end.line_mode = tcgetattr(slave, &after) == 0 && (after.c_lflag & ICANON) != 0;
  close(slave);
  close(master);
  if (WIFEXITED(status)) end.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  return end;
}

// However the installer ends, the shell after it gets the terminal's own colours and
// attributes; the pages before the end were white on blue as they belong.
TEST_F(InstallTerminalTest, TheShellGetsTheTerminalsOwnColoursBackHoweverInstallEnds) {
  const std::string kArchivePage = "archive programs";
  auto no_interrupt = [](int, pid_t) {};
  auto send = [](int signal_number) {
    return [signal_number](int, pid_t child) { kill(child, signal_number); };
  };
  struct Case {
    const char* name;
    std::string answers;
    std::vector<std::string> environment;
    std::string cue;  // output to wait for before the interruption
    std::function<void(int, pid_t)> interrupt;
    int status;  // as the shell reports it: Ctrl-C 130, SIGTERM 143, SIGHUP 129
  };
  const Case cases[] = {
      {"a normal end", "c:\\viq\n\n\n", {}, "", no_interrupt, 0},
      {"the stop for want of space", "q:\\viq\n", {}, "", no_interrupt, 1},
      {"a run-time error", "c:\\viq\n\n\n", {"VIQ_FAULT=commit:1"}, "", no_interrupt, 101},
      {"the end of input at a later question", "c:\\viq\n", {}, "", no_interrupt, 0},
      {"the end of input before the path", "", {}, "", no_interrupt, 1},
      {"Ctrl-C at a question",
       "c:\\viq\n",
       {},
       kArchivePage,
       [](int master, pid_t) { ASSERT_EQ(write(master, "\x03", 1), 1); },
       130},
      {"SIGTERM", "c:\\viq\n", {}, kArchivePage, send(SIGTERM), 143},
      {"SIGHUP", "c:\\viq\n", {}, kArchivePage, send(SIGHUP), 129},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(C() / "VIQ");
    const TerminalEnd end =
        OnControllingTerminal(C(), c.answers, c.environment, c.cue, c.interrupt);
    EXPECT_EQ(end.ShellStatus(), c.status) << Shown(end.out);
    const std::vector<std::string> steps = AttributeSteps(end.out);
    EXPECT_NE(std::find(steps.begin(), steps.end(), "97;44"), steps.end())
        << "expected the pages in white on blue, got " << Shown(end.out);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), "") << "expected the terminal's own attributes for the shell, got "
                                << steps.back() << " after " << Shown(end.out);
  }
}

// At a terminal the answer is edited with the arrow, Home, End, Delete and Backspace
// keys, in the forms terminals send them; no escape sequence and no other key (Up, Down,
// F1, F5, Tab) reaches it. Each row types its keys at the path question and leaves
// C:\VIQ\ (or the name with a UTF-8 letter, in code page 437) in the loader path slot.
TEST_F(InstallTerminalTest, EditingKeysLeaveTheAnswerAsTyped) {
  const std::string left = "\x1b[D", home = "\x1b[H", end_key = "\x1b[F", del = "\x1b[3~";
  struct Case {
    const char* name;
    std::string keys;
    std::string host;    // below C:
    std::string target;  // in the slot
  };
  const Case cases[] = {
      {"left, a letter inserted, end", "c:\\iq" + left + left + "v" + end_key + "\r", "VIQ",
       "C:\\VIQ\\"},
      {"delete under the cursor", "c:\\viqx" + left + del + "\r", "VIQ", "C:\\VIQ\\"},
      {"home", "\\viq" + home + "c:\r", "VIQ", "C:\\VIQ\\"},
      {"backspace", "c:\\viqq\x7f\r", "VIQ", "C:\\VIQ\\"},
      {"the keys' other forms", "c:\\q\x1bODvi\x1b[4~\r", "VIQ", "C:\\VIQ\\"},
      {"with a modifier", "c:\\viqx\x1b[1;5D\x1b[3~\r", "VIQ", "C:\\VIQ\\"},
      {"keys that are no text", "c:\\v\x1b[A\x1b[B\x1bOP\x1b[15~\tiq\x01\x05\r", "VIQ",
       "C:\\VIQ\\"},
      {"a UTF-8 letter, moved over", "c:\\ms" + left + "\xc3\xa1" + "\r", "M\xa0S", "C:\\M\xa0S\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(C() / "VIQ");
    const TerminalEnd end =
        OnControllingTerminal(C(), "", {"LANG=C.UTF-8"}, "", [](int, pid_t) {},
                              {{"Path : ", c.keys}, {"Directory : ", "\r"}, {"PATH : ", "\r"}});
    EXPECT_EQ(end.ShellStatus(), 0) << Shown(end.out);
    const std::string com = ReadBytes(C() / c.host / "VIQ.COM");
    const std::string loader = c.target + "VIQ.PRG";
    EXPECT_EQ(com.size() >= 174 + loader.size() ? com.substr(174, loader.size()) : com, loader)
        << "expected the answer as typed in the slot, got " << Shown(end.out);
    EXPECT_TRUE(end.line_mode) << "expected the terminal's line mode back";
    fs::remove_all(C() / c.host);
  }
}

// Keys read at a terminal end as the input does: Ctrl-C ends the installer with 130 and
// the terminal's line mode and colours given back; Ctrl-D on an empty path line is the
// end of the input (exit code 1, nothing installed).
TEST_F(InstallTerminalTest, CtrlCAndCtrlDAtTheTerminalsKeys) {
  struct Case {
    const char* name;
    std::vector<Typed> typed;
    int status;
  };
  const Case cases[] = {
      {"Ctrl-C at the archive question",
       {{"Path : ", "c:\\viq\r"}, {"Directory : ", "ab\x03"}},
       130},
      {"Ctrl-C at the path question", {{"Path : ", "c:\\v\x03"}}, 130},
      {"Ctrl-D on an empty path line", {{"Path : ", "\x04"}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(C() / "VIQ");
    const TerminalEnd end = OnControllingTerminal(
        C(), "", {}, "", [](int, pid_t) {}, c.typed);
    EXPECT_EQ(end.ShellStatus(), c.status) << Shown(end.out);
    EXPECT_TRUE(end.line_mode) << "expected the terminal's line mode back";
    const std::vector<std::string> steps = AttributeSteps(end.out);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), "") << "expected the terminal's own attributes for the shell";
    if (c.status == 1) {
      EXPECT_NE(end.out.find("nothing was installed"), std::string::npos) << Shown(end.out);
      EXPECT_FALSE(fs::exists(C() / "VIQ"));
    }
  }
}

// Ctrl-C at the archive question of a second installation, over an installation whose
// archiver list the user changed: the new VIQ.PRG is in place by then, and it carries the
// table of the list that stays (ZIP beside its own commands), not the distribution's.
TEST_F(InstallTerminalTest, CtrlCAtTheArchiveQuestionOfAReinstallKeepsTheListWithItsTable) {
  ASSERT_EQ(Install("c:\\viq\n\n\n").exit_code, 0);
  const std::string table = "ZIP" + std::string(57, '~');
  std::string prg = ReadBytes(C() / "VIQ" / "VIQ.PRG");
  prg.replace(kMarker, 60, table);
  WriteBytes(C() / "VIQ" / "VIQ.PRG", prg);
  WriteBytes(C() / "VIQ" / "VIQ_ARCH.DAT", "c:\\arc\\pkunzip.exe x ARCH DEST\r\nzip a\r\n\r\n");
  const TerminalEnd end = OnControllingTerminal(
      C(), "", {}, "", [](int, pid_t) {}, {{"Path : ", "c:\\viq\r"}, {"Directory : ", "\x03"}});
  EXPECT_EQ(end.ShellStatus(), 130) << Shown(end.out);
  const std::string now = ReadBytes(C() / "VIQ" / "VIQ.PRG");
  EXPECT_EQ(now.substr(kMarker, 60), table) << "expected the kept list's table in the new VIQ.PRG";
}

}  // namespace
}  // namespace install_test
