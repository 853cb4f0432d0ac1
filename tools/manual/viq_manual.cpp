// viq-manual FORM PROGRAM FILE: writes the manual of the program built as PROGRAM
// ("VIQCFG", "install", "viq-mkdist", "viq-loader") from its description, as this host's
// help says it: FORM "man" writes the manual page (roff), "text" the manual as plain
// text (the Windows zip's manual\NAME.txt). Run by the build, not installed.
#include <fstream>
#include <iostream>
#include <string>

#include "platform/program/help_descriptions.h"
#include "platform/program/help_text.h"
#include "tools/manual/man_page.h"

int main(int argc, char** argv) {
  namespace help = platform::help;
  if (argc != 4 || (std::string(argv[1]) != "man" && std::string(argv[1]) != "text") ||
      help::Source(argv[2]).empty()) {
    std::cerr << "usage: viq-manual man|text PROGRAM FILE\n";
    return 2;
  }
  const help::Description description = help::Of(argv[2], help::Audience::Manual);
  const std::string text =
      std::string(argv[1]) == "man" ? manual::ManPage(description) : help::ManualText(description);
  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    std::cerr << "viq-manual: cannot write " << argv[3] << "\n";
    return 1;
  }
  return 0;
}
