// A description as a manual page: the header with the version, the synopsis with its
// options bold and its placeholders italic, lists with bold terms, lines kept as an
// example, and what roff would misread (a backslash, a minus, a leading dot) escaped.
#include "tools/manual/man_page.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/version.h"

namespace help = platform::help;

namespace {

TEST(ManPage, TheDescriptionBecomesThePagesMacrosWithWhatRoffWouldMisreadEscaped) {
  const help::Description description = help::Parse(
      "@page viq-tool\n@summary reads C:\\VIQ\\\n@usage [--json] {--drives | _DIR_ [open _NAME_]}\n"
      "= DESCRIPTION\nReads *VIQ.COM*\n.and the rest.\n\n  cd /tmp && viq-tool 'C:\\VIQ\\'\n"
      "= OPTIONS\n- --json\n  as JSON\n- _N_\n  a number\n",
      "linux", help::Audience::Manual, "");
  const std::string expected =
      ".TH VIQ\\-TOOL 1 \"\" \"viq-setup " + std::string(platform::kVersion) +
      "\" \"User Commands\"\n"
      ".SH NAME\n"
      "viq\\-tool \\- reads C:\\eVIQ\\e\n"
      ".SH SYNOPSIS\n"
      ".B viq\\-tool\n"
      "[\\fB\\-\\-json\\fR] {\\fB\\-\\-drives\\fR | \\fIDIR\\fR [\\fBopen\\fR \\fINAME\\fR]}\n"
      ".br\n"
      ".B viq\\-tool\n"
      "\\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR\n"
      ".SH DESCRIPTION\n"
      "Reads \\fBVIQ.COM\\fR .and the rest.\n"
      ".PP\n"
      ".RS\n.EX\n"
      "cd /tmp && viq\\-tool 'C:\\eVIQ\\e'\n"
      ".EE\n.RE\n"
      ".SH OPTIONS\n"
      ".TP\n\\fB\\-\\-json\\fR\nas JSON\n"
      ".TP\n\\fIN\\fR\na number\n";
  EXPECT_EQ(manual::ManPage(description), expected);
}

TEST(ManPage, ALineThatWouldStartWithADotOrQuoteIsKeptAsText) {
  const std::string page =
      manual::ManPage(help::Parse("@page t\n@summary s\n= EXAMPLES\n  .profile\n  'quoted'\n",
                                  "linux", help::Audience::Manual, ""));
  EXPECT_NE(page.find("\n\\&.profile\n"), std::string::npos) << page;
  EXPECT_NE(page.find("\n\\&'quoted'\n"), std::string::npos) << page;
}

}  // namespace
