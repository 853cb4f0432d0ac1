// The installer on a terminal: every page is cleared in the colours it belongs to (white
// on blue up to the archive directory, white on green from the default viewer on, the
// terminal's own for the start hint), NO_COLOR keeps the clears and drops every colour,
// and a stop after the path leaves the colours as they are.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>

#include <algorithm>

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
    const fs::path in_path = scratch_.path / "stdin.txt";
    WriteBytes(in_path, answers);
    environment.push_back("VIQ_DRIVE_C=" + C().string());
    environment.push_back("TERM=xterm");
    const std::string program = std::string(VIQ_BIN_DIR) + "/install";
    const fs::path directory = C() / "DIST";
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
    const pid_t child = fork();
    if (child == 0) {
      const int in = open(in_path.c_str(), O_RDONLY);
      if (in < 0 || chdir(directory.c_str()) != 0) _exit(126);
      dup2(in, 0);
      dup2(slave, 1);
      dup2(slave, 2);
      std::vector<char*> env;
      for (std::string& entry : environment) env.push_back(entry.data());
      env.push_back(nullptr);
      char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
      execve(program.c_str(), argv, env.data());
      _exit(127);
    }
    // Read while the installer runs, so that it never waits on a full terminal.
    char buffer[4096];
    int status = 0;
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
        ended = waitpid(child, &status, WNOHANG) == child;
      }
    }
    close(slave);
    close(master);
    if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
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
    EXPECT_TRUE(run.out.ends_with(kClear + "\n" + kHintLine + "\n"))
        << "expected the hint last, got " << Shown(run.out.substr(run.out.size() - 60));
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\a'), 2);
    if (c.blue.empty()) {
      EXPECT_EQ(run.out.find("\x1b[0"), std::string::npos)
          << "expected no colour sequence with NO_COLOR, got " << Shown(run.out);
    }
  }
}

// The stop for want of space ends on the blue page it wrote: the colours stay as they are
// and no hint follows.
TEST_F(InstallTerminalTest, AStopAfterThePathLeavesTheColours) {
  const InstallRun run = OnTerminal("q:\\viq\n", {});
  EXPECT_EQ(run.exit_code, 0) << Shown(run.out);
  const std::vector<Page> expected = {{"0;97;44", kWelcomeLine},
                                      {"0;97;44", "   Not enough disk space on target drive.\a"}};
  const std::vector<Page> pages = Pages(run.out);
  EXPECT_EQ(pages, expected) << "expected\n"
                             << ShownPages(expected) << "got\n"
                             << ShownPages(pages);
  EXPECT_TRUE(run.out.ends_with("\a\n   You need at least 225 Kb free disk space.\n"))
      << "expected nothing after the notice, got " << Shown(run.out.substr(run.out.size() - 60));
}

}  // namespace
}  // namespace install_test
