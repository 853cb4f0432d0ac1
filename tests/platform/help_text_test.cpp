// A program's help made from its description: the lines that hold for the host and the
// audience, sections, paragraphs wrapped within 79 columns, lists with their terms in a
// column, lines kept as they stand, and the bold and italic markers that only the manual
// shows; then every program's own description, for every host, within the width and in
// its host's words.
#include "platform/program/help_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/program/drives_help.h"
#include "platform/program/help_descriptions.h"

namespace help = platform::help;

namespace {

// The branches for the two hosts and the paragraph for the manual stand in one source, so parsing
// it for another host or audience shows what each reading drops. Several lines are there for one
// rule: the sentence broken after "and" must be joined again, and the doubled spaces near the end
// must survive. A change here also changes the expected text of the first test.
constexpr char kDescription[] = R"(# a comment
@page tool
@summary does a thing
@usage [--fast] _DIR_

= DESCRIPTION
Reads *DIR* and
writes it.
@if manual

More for the manual.
@end

@if windows
On Windows: C:\ as drive C:.
@else
Elsewhere: / as drive C:.
@end

= EXIT STATUS | Exit codes
- 0
  done
- 120
  the script ended
- VIQ_DRIVE_A .. VIQ_DRIVE_Z
  a term too wide for the column

  two  spaces  kept
@drives
)";

// Takes the place of the @drives line, so it must be a whole section with its own heading. The
// title before the bar is shown by the manual ("DRIVES"), the one after it by the help
// ("Drives:").
constexpr char kDrives[] = "= DRIVES | Drives\nThe drives.\n";

// getline drops the line ends, and a final newline adds no empty line: "a\n\nb\n" gives "a", ""
// and "b". An empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(HelpText, TheHelpHoldsTheLinesOfItsHostAndAudienceInTheirSections) {
  const help::Description on_linux =
      help::Parse(kDescription, "linux", help::Audience::Help, kDrives);
  EXPECT_EQ(on_linux.page, "tool");
  EXPECT_EQ(on_linux.summary, "does a thing");
  ASSERT_EQ(on_linux.usages.size(), 1u);
  // The usage keeps its markers after parsing; Plain takes them off, so _DIR_ becomes DIR while
  // the brackets stay.
  EXPECT_EQ(help::Plain(on_linux.usages[0]), "[--fast] DIR");
  // The list's text starts in column 7: an indent of 2, the 3 characters of "120" and a gap of 2.
  // So "0" is followed by four spaces, and the range of drive names, too wide for that, gets a
  // line of its own with its text below at the same column. The first heading, DESCRIPTION, is not
  // shown in the help.
  const std::string expected =
      "Reads DIR and writes it.\n"
      "\n"
      "Elsewhere: / as drive C:.\n"
      "\n"
      "Exit codes:\n"
      "  0    done\n"
      "  120  the script ended\n"
      "  VIQ_DRIVE_A .. VIQ_DRIVE_Z\n"
      "       a term too wide for the column\n"
      "\n"
      "  two  spaces  kept\n"
      "\n"
      "Drives:\n"
      "The drives.\n";
  EXPECT_EQ(help::HelpText(on_linux), expected);

  const std::string windows_manual =
      help::ManualText(help::Parse(kDescription, "windows", help::Audience::Manual, kDrives));
  // Whole lines are compared, so the indent of four spaces counts, but their order is not checked.
  // The line with --help and --version is not in the source: the manual adds it to the usages
  // given.
  for (const char* line : {"NAME", "    tool - does a thing", "SYNOPSIS", "    tool [--fast] DIR",
                           "    tool --help | --version", "DESCRIPTION", "    More for the manual.",
                           "    On Windows: C:\\ as drive C:.", "EXIT STATUS", "DRIVES"}) {
    const std::vector<std::string> lines = Lines(windows_manual);
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end())
        << "expected the line \"" << line << "\", got\n"
        << windows_manual;
  }
  EXPECT_EQ(windows_manual.find("Elsewhere"), std::string::npos) << windows_manual;
}

TEST(HelpText, MarkersAreBoldAndItalicOnlyWhereTheyOpenAndCloseAWord) {
  // What follows a marker decides whether it closes: the full stop after _PROGRAMDIR_ and the
  // bracket after *install* let it close, the hyphen in "_K_-th" does not, and then both markers
  // stay in the text. Underscores inside a name such as VIQ_DRIVE_A open nothing.
  const struct {
    const char* text;
    const char* plain;
    size_t marked;  // spans that are bold or italic
  } cases[] = {
      {"*Quit and Save* writes", "Quit and Save writes", 1},
      {"see _PROGRAMDIR_.", "see PROGRAMDIR.", 1},
      {"(*install*(1))", "(install(1))", 1},
      {"{*--drives* | _DIR_}", "{--drives | DIR}", 2},
      {"VIQ_DRIVE_A .. VIQ_DRIVE_Z and VIQ_", "VIQ_DRIVE_A .. VIQ_DRIVE_Z and VIQ_", 0},
      {"~/.dosbox/dosbox-*.conf and dosbox-x*.conf", "~/.dosbox/dosbox-*.conf and dosbox-x*.conf",
       0},
      {"a * b and *unclosed", "a * b and *unclosed", 0},
      {"OP:K[:N],... of the _K_-th", "OP:K[:N],... of the _K_-th", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(help::Plain(c.text), c.plain) << c.text;
    size_t marked = 0;
    // The comparison adds 1 for a bold or italic span and 0 for a Roman one, so it does not matter
    // into how many Roman spans the rest is cut.
    for (const help::Span& span : help::Spans(c.text)) marked += span.style != help::Style::Roman;
    EXPECT_EQ(marked, c.marked) << "expected " << c.marked << " marked spans in " << c.text;
  }
}

TEST(HelpText, LongTextIsWrappedWithinTheWidthWithEveryWordInOrder) {
  std::string words;
  // The numbers all differ, because 37 and 1000 share no factor, so a lost, doubled or moved word
  // changes the result. The words are five to seven characters long (word0, word37, word999),
  // which varies where the lines break.
  for (int i = 0; i < 60; ++i) words += " word" + std::to_string(i * 37 % 1000);
  // The same sixty words stand three times, each on one long source line: as a paragraph, as the
  // text of a list item with a wide term, and indented after a blank line. substr(1) drops the
  // leading space.
  const std::string source = "= OPTIONS\n" + words.substr(1) +
                             "\n- --a-rather-long-option-name\n  " + words.substr(1) + "\n\n  " +
                             words.substr(1) + "\n";
  const std::string text = help::HelpText(help::Parse(source, "linux", help::Audience::Help, ""));
  std::string seen;
  for (const std::string& line : Lines(text)) {
    EXPECT_LE(line.size(), help::kColumns) << "\"" << line << "\"";
    std::istringstream in(line);
    for (std::string word; in >> word;) {
      // Reading by white space ignores indents and line breaks, and the test on "word" leaves out
      // the option's name. Each word gets its leading space back, so the total can be compared
      // with three copies of the source's words.
      if (word.starts_with("word")) seen += " " + word;
    }
  }
  EXPECT_EQ(seen, words + words + words);
}

TEST(HelpText, ADescriptionThatCannotBeReadIsRefused) {
  // In order: an @if without its @end, an @end and an @else without an @if, an unknown directive,
  // and text with no section to hold it. The first condition is true for the host given, so the
  // refusal does not depend on the lines being dropped.
  for (const char* source : {"= A\n@if linux\ntext\n", "= A\n@end\n", "= A\n@else\n",
                             "= A\n@bogus line\n", "text before any section\n"}) {
    EXPECT_THROW(help::Parse(source, "linux", help::Audience::Help, ""), std::invalid_argument)
        << source;
  }
}

// The programs' own descriptions: for every host and audience within 79 columns; the
// drives, VIQ_DOS_CONF and an optional directory said; no host's words in another's.
TEST(HelpText, EachProgramsDescriptionFitsAndSpeaksItsHostsWords) {
  const struct {
    const char* program;
    bool maps_drives;
  } programs[] = {{"VIQCFG", true}, {"install", true}, {"viq-mkdist", false}, {"viq-loader", true}};
  // Words of one host that the other's text must not hold (the drives aside, which the
  // host's own calls make: DrivesHelp is this build's).
  const std::vector<std::string> linux_words = {"$HOME", "viq-install", "locale", "(1)"};
  const std::vector<std::string> windows_words = {".EXE", "set VIQ_DRIVE_C", "README.txt"};
  for (const auto& program : programs) {
    ASSERT_FALSE(help::Source(program.program).empty()) << program.program;
    for (const char* host : {"linux", "windows", "web"}) {
      for (const help::Audience audience : {help::Audience::Help, help::Audience::Manual}) {
        SCOPED_TRACE(std::string(program.program) + " for " + host +
                     (audience == help::Audience::Help ? " --help" : " manual"));
        // DrivesHelp describes the host of this build only, so the other hosts get an empty text.
        // Their output must still name VIQ_DOS_CONF and the range of drive variables without its
        // help.
        const std::string drives = host == help::Host() ? platform::program::DrivesHelp() : "";
        const help::Description description =
            help::Parse(help::Source(program.program), host, audience, drives);
        const std::string text = audience == help::Audience::Help ? help::HelpText(description)
                                                                  : help::ManualText(description);
        for (const std::string& line : Lines(text)) {
          EXPECT_LE(line.size(), help::kColumns) << "\"" << line << "\"";
        }
        if (program.maps_drives) {
          EXPECT_NE(text.find("VIQ_DOS_CONF"), std::string::npos) << "expected VIQ_DOS_CONF";
          EXPECT_NE(text.find("VIQ_DRIVE_A .. VIQ_DRIVE_Z"), std::string::npos);
        }
        // Linux and web are both checked against the words of Windows; only Windows is checked
        // against those of Linux.
        const std::string other_host = std::string(host) == "windows" ? "linux" : "windows";
        for (const std::string& word : other_host == "linux" ? linux_words : windows_words) {
          // "(1)" is refused in the Windows manual but may stand in the Windows --help.
          if (audience == help::Audience::Manual || word != "(1)") {
            EXPECT_EQ(text.find(word), std::string::npos)
                << "expected no \"" << word << "\" (" << other_host << "'s), got\n"
                << text;
          }
        }
      }
    }
  }
  // No host is named in this call, unlike in the loop above. at(0) throws if there is no usage,
  // which fails the test instead of reading past the end.
  const help::Description viqcfg = help::Of("VIQCFG", help::Audience::Manual);
  EXPECT_EQ(help::Plain(viqcfg.usages.at(0)), "[--desktop] [PROGRAMDIR]")
      << "the directory is not needed: without it VIQCFG looks for an installation";
}

}  // namespace
