// The default viewer question: which answers are accepted, what each becomes, and the
// refusals that show their notice with two bells and ask again.
#include "install/default_viewer.h"

#include <algorithm>
#include <vector>

#include "tests/install/installer_test_fixture.h"

namespace install_test {
namespace {

// Expected byte for byte, the cleared screen (\f) and both bells (\a) included. The notices are
// indented by four spaces and the page by five, so neither can match the start of a page.
const std::string kNoFourDos =
    "\f\n    4DOS is not your command processor, try again    PRESS ENTER\a\a\n";
const std::string kNotFound = "\f\n    Editor not found, try again     PRESS ENTER\a\a\n";

struct Case {
  const char* name;
  // A refusal uses up one extra line for its PRESS ENTER before the next answer is read. In
  // "4DOSLIST\nx\n\n" the x is swallowed there, and the empty line after it is the second answer.
  std::string answers;
  const char* comspec;                // nullptr: unset
  // NOTHING when no program is chosen; a program is expected as its full path in capitals, however
  // it was typed.
  std::string viewer;                 // expected DefaultViewer
  std::vector<std::string> refusals;  // in the order they come
};

class DefaultViewerTest : public InstallerTest {};

TEST_F(DefaultViewerTest, EachAnswerAndItsViewer) {
  // The last case traced: nope.exe is refused, an empty line passes the notice, 4DOSLIST is
  // refused because C:\CMD.COM does not hold 4DOS, another empty line passes that notice, and
  // q.exe is accepted. That makes three pages, two notices and four bells.
  const Case cases[] = {
      {"Enter alone", "\n", nullptr, "NOTHING", {}},
      {"end of input", "", nullptr, "NOTHING", {}},
      {"4DOSLIST with 4DOS as COMSPEC",
       "4DOSLIST\r\n",
       "C:\\4DOS\\4DOS.COM",
       "C:\\4DOS\\4DOS.COM /C LIST",
       {}},
      {"4DOSLIST, 4dos only in small letters",
       "4DOSLIST\n\n\n",
       "c:\\4dos\\4dos.com",
       "NOTHING",
       {kNoFourDos}},
      {"4DOSLIST without COMSPEC", "4DOSLIST\nx\n\n", nullptr, "NOTHING", {kNoFourDos}},
      {"4doslist in small letters is a program name",
       "4doslist\n\n\n",
       "C:\\4DOS\\4DOS.COM",
       "NOTHING",
       {kNotFound}},
      {"a program in the target", "q.exe\n", nullptr, "C:\\VIQ\\Q.EXE", {}},
      {"a program by its full path",
       "c:\\editor\\..\\editor\\list.com\n",
       nullptr,
       "C:\\EDITOR\\LIST.COM",
       {}},
      {"a program elsewhere without its path", "list.com\n\n\n", nullptr, "NOTHING", {kNotFound}},
      {"a directory", "c:\\editor\n\nq.exe\n", nullptr, "C:\\VIQ\\Q.EXE", {kNotFound}},
      {"two refusals, then accepted",
       "nope.exe\n\n4DOSLIST\n\nq.exe\n",
       "C:\\CMD.COM",
       "C:\\VIQ\\Q.EXE",
       {kNotFound, kNoFourDos}},
  };
  InstalledTarget();
  // Q.EXE lies in the current directory, so its bare name is enough. LIST.COM lies only in
  // C:\EDITOR, so the bare list.com must be refused while its full path is accepted.
  WriteBytes(C() / "VIQ" / "Q.EXE", "editor");
  WriteBytes(C() / "EDITOR" / "LIST.COM", "viewer");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.comspec) {
      env_.Set("COMSPEC", c.comspec);
    } else {
      // Without this, the COMSPEC of an earlier case would still be set and could turn an expected
      // refusal into an accepted 4DOSLIST.
      env_.Unset("COMSPEC");
    }
    // Many cases in a row expect NOTHING, so a value left from the case before could hide a page
    // that stores no answer.
    install::State.DefaultViewer.clear();
    const std::string output = Console(c.answers, [] { install::DefaultViewerPage(); });
    EXPECT_EQ(install::State.DefaultViewer, c.viewer)
        << "expected " << c.viewer << ", got " << install::State.DefaultViewer;

    // The page comes once more after each refusal; every refusal stands between two pages.
    std::vector<std::string> refusals;
    size_t pages = 0;
    // The prompt stands once on each page, so counting it counts the pages.
    for (size_t at = output.find("     PATH : "); at != std::string::npos;
         at = output.find("     PATH : ", at + 1)) {
      ++pages;
      for (const std::string& notice : {kNoFourDos, kNotFound}) {
        // The typed answer is echoed after the prompt, so a notice can only begin after the end of
        // that line. Should no newline follow, npos + 1 wraps to 0 and the comparison falls on the
        // first page's own start, which is no notice.
        size_t line_end = output.find('\n', at);
        if (output.compare(line_end + 1, notice.size(), notice) == 0) refusals.push_back(notice);
      }
    }
    EXPECT_EQ(pages, c.refusals.size() + 1)
        << "expected the page " << c.refusals.size() + 1 << " times, got " << pages;
    // Compares the order as well as the number. Other text after a prompt adds nothing to the
    // list, so a changed notice shows up here as a missing one.
    EXPECT_EQ(refusals, c.refusals) << "got " << Shown(output);
    // Counts over the whole output, so a bell rung outside the notices fails too. The cast keeps
    // both sides signed, as std::count gives a signed number.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\a'), 2 * long(c.refusals.size()));
  }
}

// The page word for word: 24 lines on a cleared screen and the prompt on the 25th, so
// that it fills a 25-line screen without scrolling its first line away.
TEST_F(DefaultViewerTest, ThePageHas24LinesAndThePromptOnThe25th) {
  InstalledTarget();
  // One empty answer is accepted at once, so the output holds exactly one page. The newline after
  // PATH in the expected text is the echo of that ENTER.
  const std::string output = Console("\n", [] { install::DefaultViewerPage(); });
  const std::string expected =
      "\f\n"
      "     VIQ gives you the possibility to associate a certain extension with\n"
      "     a certain program (just like in MS-WINDOWS). All non-associated\n"
      "     extensions will be associated with the program that you must enter\n"
      "     below. The best thing to do is to enter the entire path of your editor\n"
      "     here, or of a program to list text files (like Tiv Saldo's 'LIST', or\n"
      "     the internal LIST command that comes with 4DOS).\n"
      "     Specifying an EDITOR is preferred by me, the author, and many others\n"
      "     because this way you can not only view text files, but edit them as well.\n"
      "     Specifying an editor or viewer for TEXT FILES is highly recommended\n"
      "     because text files come with many different extensions (e.g. .DOC, .TXT,\n"
      "     .MAN, .ME, .1ST, .BAT, NOTHING, etc, etc). By specifying an editor or\n"
      "     viewer here, you do not have to associate each possible extension of a\n"
      "     plain text file with the same editor or viewer over and over again.\n"
      "\n"
      "     If you don't want to associate all non-associated extensions with an\n"
      "     editor or viewer or other program, just press ENTER below.\n"
      "     If you want to use the internal LIST command of 4DOS enter the word\n"
      "     4DOSLIST (!!ALL CAPITALS!!) below.\n"
      "     Otherwise enter the entire path of your editor or viewer,\n"
      "     e.g. C:\\EDITOR\\Q.EXE   or    C:\\UTILS\\LIST.COM\n"
      "\n"
      "     !!! Do NOT specify a word processor here like WordPerfect or Word !!!\n"
      "\n"
      "     PATH : \n";
  EXPECT_EQ(output, expected) << "expected " << Shown(expected) << ", got " << Shown(output);
  const size_t prompt = output.find("     PATH : ");
  // The count stops where the prompt begins, leaving out the newline of the echoed answer. The
  // newline right after \f is the first of the 24, so the top line of the screen stays blank.
  EXPECT_EQ(std::count(output.begin(), output.begin() + prompt, '\n'), 24)
      << "expected 24 lines above the prompt, got "
      << std::count(output.begin(), output.begin() + prompt, '\n');
}

// Unlike the viewer's path, this answer keeps its small letters and its space, and gets no closing
// backslash. The CR before the newline belongs to the line end and not to the answer, and the
// second input line must not show up in either the state or the output.
TEST_F(DefaultViewerTest, TheArchiveDirectoryIsKeptAsTyped) {
  const std::string output =
      Console("c:\\My Arc\r\nrest\n", [] { install::ArchiveDirectoryPage(); });
  EXPECT_EQ(install::State.ArchiveDir, "c:\\My Arc");
  const std::string expected =
      "\f\n     Enter the directory in which you keep your archive programs\n"
      "     (such as ARJ, PKZIP, LHA etc.)\n\n"
      "     PRESS ENTER IF YOU DO NOT HAVE ANY ARCHIVE PROGRAMS\n\n"
      "     Directory : c:\\My Arc\n";
  EXPECT_EQ(output, expected) << "expected " << Shown(expected) << ", got " << Shown(output);
}

}  // namespace
}  // namespace install_test
